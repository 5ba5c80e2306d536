// The object framework: strings, arrays, counted objects, the class registry, exceptions, the
// debugger, configuration, library and platform loading, and the application loop.
#pragma once

#include "ConfigReader.h"
#include "Tarn.h"
#include "TarnApplication.h"
#include "TarnArray.h"
#include "TarnClass.h"
#include "TarnDebugger.h"
#include "TarnException.h"
#include "TarnFloat3.h"
#include "TarnFormat.h"
#include "TarnObject.h"
#include "TarnPlatform.h"
#include "TarnString.h"
