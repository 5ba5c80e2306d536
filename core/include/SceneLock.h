// The scene lock: the mouse-script handler finds the instance under the pointer on a thread of its
// own, by drawing the scene. That picture must not change while it is drawn, so every pick and
// every change to what a pick reads (frame changes, the render list, script statements, edits)
// holds this one process-wide lock, each for as short as it can. It is recursive, because a frame
// change runs exit-frame scripts whose statements change the scene in turn.
//
// Lock order: the scene lock before any rendering-context lock; never wait for the picking thread
// (destroy a mouse-script handler) while holding it.
#pragma once

#include "TarnExport.h"

class TARN_EXPORT SceneGuard {
  public:
    SceneGuard();
    ~SceneGuard();
    SceneGuard(const SceneGuard&) = delete;
    SceneGuard& operator=(const SceneGuard&) = delete;
};
