// Persistent: an object that writes its state into a byte stream and reads it back.
#pragma once

#include "QVFile.h"

class TARN_EXPORT Persistent : public virtual BaseObject {
    TARN_INTERFACE(Persistent)
  public:
    // Reads the state at the stream's current position. A record that cannot be read safely
    // (unknown class, absurd count) throws an Exception*; the element loader reports it.
    virtual void LoadFromFile(Pointer<QVFile> file) = 0;
    virtual void WriteToFile(Pointer<QVFile> file) = 0;
};
