/*
 * Supplies the Plain specialisation through which ClassBuilder reads and writes a std::vector<int>
 * member as one text value.
 */
#pragma once
// Lists of numbers as reflected fields: the numbers separated by spaces, "100 200 300".
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace patrol::reflect {

template <>
struct Plain<std::vector<int>> {
  // Not FieldKind::List, which is for object references, so plain() holds for these fields.
  static constexpr FieldKind kind = FieldKind::String;
  static std::string Format(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ' ';
      out += std::to_string(v[i]);
    }
    return out;
  }
  static std::optional<std::vector<int>> Parse(std::string_view s) {
    std::vector<int> out;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == ' ') {
        ++i;
        continue;
      }
      size_t end = s.find(' ', i);
      if (end == std::string_view::npos) end = s.size();
      // One bad entry rejects the whole text: "100 x" gives nullopt, and the field keeps its old
      // list.
      auto v = Plain<int>::Parse(s.substr(i, end - i));
      if (!v) return std::nullopt;
      out.push_back(*v);
      i = end;
    }
    return out;
  }
};

}  // namespace patrol::reflect
