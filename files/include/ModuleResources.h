// Module resources: data files compiled into the module that ships them (by the build helper
// solvane_embed_resources), each found by name and type on that module's handle. A module's table
// is the one exported symbol TarnModuleResources; ResourceFile reads the entries.
//
// This header stands alone (no framework headers), since the build includes it into the table
// source it generates for every module that embeds resources.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

struct TarnResource {
    const char* name;
    const char* type;
    const unsigned char* bytes;
    unsigned size;
};

struct TarnResourceTable {
    int count;
    const TarnResource* resources;
};

// The name under which every module exports its table.
#define TARN_RESOURCE_TABLE_SYMBOL "TarnModuleResources"

// The handle of the module whose code calls this, for ResourceFile::SetModule; null when that code
// is part of the program itself, which is what ResourceFile searches when no module is set. A
// plug-in that ships resources sets its own module before opening them.
static inline void* TarnOwnModuleHandle()
{
    // Each module has its own copy of this function (it is static), so its anchor lies inside the
    // calling module.
    static const char anchor = 0;
    Dl_info info;
    struct link_map* module = nullptr;
    if (!dladdr1(&anchor, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) || !module) return nullptr;
    if (module->l_name == nullptr || module->l_name[0] == 0) return nullptr;  // the program
    void* handle = dlopen(module->l_name, RTLD_NOW | RTLD_NOLOAD);
    // Keeping the reference taken by dlopen would pin the module so that it could never be
    // unloaded; the module is running this very code, so the handle stays valid as long as it does.
    if (handle) dlclose(handle);
    return handle;
}
