// ConfigReader: reads "key=value" tokens from a whitespace-separated configuration file.
#pragma once

#include <cstdio>

#include "TarnClass.h"

class TARN_EXPORT ConfigReader : public virtual BaseObject {
    TARN_CLASS(ConfigReader)
  public:
    ConfigReader() = default;
    explicit ConfigReader(const String& fileName);  // does not open the file
    ~ConfigReader() override;

    void SetFileName(const String& fileName);
    bool OpenFile();
    bool CloseFile();
    bool IsFileOpened() const { return m_file != nullptr; }
    // The rest of the first token that begins with key + "="; true when it is not empty.
    bool ReadKey(const String& key, String& value);

  private:
    FILE* m_file = nullptr;
    String m_fileName;
};
