/*
 * Serialises scene access: each SceneGuard holds one process-wide recursive mutex for its whole
 * lifetime.
 */
#include "SceneLock.h"

#include <mutex>

namespace {
std::recursive_mutex& SceneMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
}  // namespace

SceneGuard::SceneGuard()
{
    SceneMutex().lock();
}

SceneGuard::~SceneGuard()
{
    SceneMutex().unlock();
}
