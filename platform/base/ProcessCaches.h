#pragma once
// Caches that live as long as the process: readings of files kept while the file is
// unchanged, checks of table definitions, machines read from their file. Each cache
// registers how it is emptied, so that one call empties every one of them (a test starts
// from nothing read) and a cache added later is not forgotten.
#include <functional>

namespace ecr {

// Registers `clear` as the way to empty the cache at `owner` (its address, the key).
void RegisterProcessCache(const void* owner, std::function<void()> clear);
// Forgets the cache at `owner` (a cache that ends before the process).
void UnregisterProcessCache(const void* owner);
// Empties every registered cache.
void ClearProcessCaches();

} // namespace ecr
