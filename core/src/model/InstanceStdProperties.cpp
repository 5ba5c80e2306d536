/*
 * Holds an instance's name and frame range as text properties and stores them in the file as
 * start, stop, then name.
 */
#include "InstanceStdProperties.h"

#include "FieldIO.h"
#include "PropertyText.h"

TARN_REGISTER_CLASS(InstanceStdProperties, InstanceStdProperties, BasePlugin, PropertyHolder,
                    PropertyHolderForAllInstances, Persistent);

bool InstanceStdProperties::GetPropertyValue(const String& name, String& value)
{
    // The name is answered only in its exact spelling; the frame range in any letter case.
    if (name == "InstanceName") {
        value = m_instanceName;
    } else if (name.EqualsNoCase("FrameStart")) {
        // Reading by name makes text; Instance reads the numbers directly through GetFrameStart
        // and GetFrameStop instead.
        value = IntegerText(m_frameStart);
    } else if (name.EqualsNoCase("FrameStop")) {
        value = IntegerText(m_frameStop);
    } else {
        return false;
    }
    return true;
}

bool InstanceStdProperties::SetPropertyValue(const String& name, const String& value)
{
    // Unlike reading, setting accepts InstanceName in any letter case.
    if (name.EqualsNoCase("InstanceName")) {
        m_instanceName = value;
    } else if (name.EqualsNoCase("FrameStart")) {
        m_frameStart = ParseInteger(value);
    } else if (name.EqualsNoCase("FrameStop")) {
        m_frameStop = ParseInteger(value);
    } else {
        return false;
    }
    return true;
}

Array<String> InstanceStdProperties::GetPropertyNames()
{
    Array<String> names;
    // Only the name is listed, though the frame range can still be read and set by name.
    names.Add("InstanceName");
    return names;
}

void InstanceStdProperties::WriteToFile(Pointer<QVFile> file)
{
    WriteInt32(file, m_frameStart);
    WriteInt32(file, m_frameStop);
    WriteString(file, m_instanceName);
}

void InstanceStdProperties::LoadFromFile(Pointer<QVFile> file)
{
    // Must read in exactly the order WriteToFile writes, or every later field in the file is
    // misread.
    m_frameStart = ReadInt32(file);
    m_frameStop = ReadInt32(file);
    ReadString(file, m_instanceName);
}
