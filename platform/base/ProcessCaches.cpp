/*
 * Keeps one table for the process, from a cache's address to the function that empties it, with a
 * mutex around each access. Registering an address again replaces its function.
 */
#include "platform/base/ProcessCaches.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace ecr {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<const void*, std::function<void()>> clears;
};
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void RegisterProcessCache(const void* owner, std::function<void()> clear) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.clears[owner] = std::move(clear);
}

void UnregisterProcessCache(const void* owner) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.clears.erase(owner);
}

void ClearProcessCaches() {
    // The functions run from a copy with the lock released, so one that registers or unregisters a
    // cache cannot deadlock.
    std::vector<std::function<void()>> clears;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (const auto& [owner, clear] : r.clears)
            clears.push_back(clear);
    }
    for (const auto& clear : clears)
        clear();
}

} // namespace ecr
