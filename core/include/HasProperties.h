// HasProperties: an object whose named properties live in an ordered list of property holders.
// Lookups ask the holders first to last; the list is persisted as class names plus records.
#pragma once

#include "Persistent.h"
#include "PropertyHolder.h"

class TARN_EXPORT HasProperties : public virtual Persistent {
    TARN_INTERFACE(HasProperties)
  public:
    HasProperties() = default;
    HasProperties(const HasProperties& other);
    HasProperties& operator=(const HasProperties& other);

    void LoadFromFile(Pointer<QVFile> file) override;
    void WriteToFile(Pointer<QVFile> file) override;
    // Creates the holders a fresh object of the concrete class needs; never called after loading.
    virtual void InitialiseProperties() = 0;

    Array<Pointer<PropertyHolder>>& GetPropertyHolders() { return m_holders; }
    bool GetPropertyValue(const String& name, String& value);
    bool SetPropertyValue(const String& name, const String& value);

    // Appends one new holder of every class of `classes` that also answers `marker` (null: any).
    void AddHoldersOf(const Array<const RTTIClass*>& classes, const char* marker);

  protected:
    // Writes `holders` as the persisted holder list (count, then each class name and record).
    static void WriteHolderList(Pointer<QVFile> file, const Array<Pointer<PropertyHolder>>& holders);

    Array<Pointer<PropertyHolder>> m_holders;
};
