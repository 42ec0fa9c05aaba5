#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Runtime.h"
#include "engine/storage/Stores.h"
#include "velkin/Common/TrackableValue.h"

namespace Velkin::Databases {

// Which of the two stores a container lives in.
enum class StoreKind { Save, Preferences };

// A TrackableValue bound to a key of a persistent store. Changed fires against the last
// value written through this object, initially the default (the store's value is not
// consulted), so after a restart writing the stored value back raises Changed unless it
// equals the default; every write is saved either way.
template <class T>
    requires std::is_same_v<T, int> || std::is_same_v<T, float>
class DataContainer : public Common::TrackableValue<T> {
public:
    DataContainer(std::string key, T defaultValue, bool autoLoad = true, bool autoSave = true,
                  StoreKind store = StoreKind::Save)
        : Common::TrackableValue<T>(defaultValue),
          _key(std::move(key)),
          _defaultValue(defaultValue),
          _autoLoad(autoLoad),
          _autoSave(autoSave),
          _store(store) {}

    T Value() override {
        if (_autoLoad) return Read();
        if (!_wasLoadedSinceInit) {
            Load();
            _wasLoadedSinceInit = true;
        }
        return _value;
    }
    void SetValue(const T& value) override {
        Common::TrackableValue<T>::SetValue(value);
        _value = value;
        if (_autoSave) Save();
    }

    // True when the store holds a value under the key.
    bool IsEmpty() const { return Store().HasKey(_key); }
    void Clear() { Store().DeleteKey(_key); }
    void Save() {
        if constexpr (std::is_same_v<T, int>)
            Store().SaveInt(_key, _value);
        else
            Store().SaveFloat(_key, _value);
    }
    void Load() { _value = Read(); }

    const std::string& Key() const { return _key; }

private:
    Engine::KeyValueStore& Store() const {
        auto& stores = Engine::Runtime::Current().GetService<Engine::Stores>();
        return _store == StoreKind::Save ? stores.Save() : stores.Preferences();
    }
    T Read() const {
        if constexpr (std::is_same_v<T, int>)
            return Store().LoadInt(_key, _defaultValue);
        else
            return Store().LoadFloat(_key, _defaultValue);
    }

    T _value{};
    std::string _key;
    T _defaultValue;
    bool _wasLoadedSinceInit = false;
    bool _autoLoad;
    bool _autoSave;
    StoreKind _store;
};

}  // namespace Velkin::Databases
