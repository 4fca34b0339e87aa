#pragma once
// Small additions to lists, texts and enumerations.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/TypeInfo.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/UiEvent.hpp"

namespace game {

enum class StringComparison { Ordinal, OrdinalIgnoreCase };

class Extensions {
 public:
  template <class T>
  static bool In(const T& value, std::initializer_list<T> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
  }
  template <class T>
  static bool In(const T& value, const std::vector<T>& values) {
    return std::find(values.begin(), values.end(), value) != values.end();
  }

  // The keys that more than one item yields, in order of their first appearance, each once.
  template <class Item, class KeySelector>
  static auto FindDuplicates(const std::vector<Item>& list, KeySelector keySelector) {
    using Key = std::decay_t<decltype(keySelector(list.front()))>;
    std::vector<Key> keys;
    std::vector<int> counts;
    for (const Item& item : list) {
      Key key = keySelector(item);
      auto it = std::find(keys.begin(), keys.end(), key);
      if (it == keys.end()) {
        keys.push_back(std::move(key));
        counts.push_back(1);
      } else {
        ++counts[static_cast<std::size_t>(it - keys.begin())];
      }
    }
    std::vector<Key> duplicates;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (counts[i] > 1) duplicates.push_back(keys[i]);
    }
    return duplicates;
  }

  // Makes `call` the only listener added at run time (listeners bound in the scene are separate).
  template <class... Args, class Call>
  static void SetListener(engine::UiEvent<Args...>& uEvent, Call call) {
    uEvent.RemoveAllListeners();
    uEvent.AddListener(std::move(call));
  }

  // Selects the field, then empties its text.
  static void Clear(engine::InputField& inputfield) {
    inputfield.Select();
    inputfield.SetText("");
  }

  // False when either text is absent.
  static bool Contains(std::optional<std::string_view> source, std::optional<std::string_view> toCheck,
                       StringComparison comp);

  // Removes and returns the item at index, which must lie within the list.
  template <class T>
  static T PopAt(std::vector<T>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) throw std::out_of_range("PopAt index outside the list");
    T item = std::move(list[static_cast<std::size_t>(index)]);
    list.erase(list.begin() + index);
    return item;
  }

  // The value's name in lower case.
  template <class E>
  static std::string Parse(E value) {
    std::string name(engine::EnumName(value));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
  }
};

}  // namespace game
