// Symbol visibility for the modules of the system: everything is hidden unless exported here.
#pragma once

#define TARN_EXPORT __attribute__((visibility("default")))
