#include "progress/SharedUserStore.h"

#include <memory>

#include "progress/UserDefaultsDataManager.h"

namespace zavro {

namespace {

// Constant-initialised, so a source installed while static objects are made
// is never overwritten.
constinit UserStoreSource installedSource = nullptr;

struct StoreDeleter {
    void operator()(UserDefaultsDataManager* store) const { UserDefaultsDataManager::destroy(store); }
};

UserDefaultsDataManager* ownStore() {
    static std::unique_ptr<UserDefaultsDataManager, StoreDeleter> store(UserDefaultsDataManager::create());
    return store.get();
}

}  // namespace

void setUserStoreSource(UserStoreSource source) { installedSource = source; }

UserDefaultsDataManager& sharedUserStore() {
    UserDefaultsDataManager* store = installedSource ? installedSource() : nullptr;
    return store ? *store : *ownStore();
}

}  // namespace zavro
