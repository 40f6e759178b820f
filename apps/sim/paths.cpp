/*
 * Turns text references into live scene objects and class members. ParsePath first cuts the whole
 * text into steps without looking at the scene, so a malformed path fails before anything is
 * resolved. Apply then takes one step at a time, moving a State from object to behaviour to
 * object, and asks Resolver::Select whenever a step names a class. Object returns the object where
 * the walk ends; Member stops one step earlier and returns the class, the instance if there is
 * one, and the last name. Nothing is cached, so each call reads the scene as it is.
 */
#include "apps/sim/paths.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace patrol::sim {
namespace {

// One piece of a path. "Door#2.lamps[3]/0" gives three: 'b' with ident Door and suffix "#2", '.'
// with ident lamps and index 3, and '/' with index 0.
struct Step {
  char kind;           // 'b' base selector, 't' tag, 'n' name, '.' field, '/' child, ':' behaviour on object
  std::string ident;   // class, field, tag or name
  std::string suffix;  // selector suffix: "#K" or "(field=V)"
  std::optional<long> index;
};

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool ReadIdent(const std::string& s, size_t& i, std::string& out) {
  size_t start = i;
  while (i < s.size() && IdentChar(s[i])) ++i;
  out = s.substr(start, i - start);
  return !out.empty();
}

// Reads the digits at i; a number too large for a long is not read (it would name nothing anyway).
bool ReadNumber(const std::string& s, size_t& i, long& out) {
  size_t start = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i == start) return false;
  auto [end, ec] = std::from_chars(s.data() + start, s.data() + i, out);
  return ec == std::errc() && end == s.data() + i;
}

bool ReadSuffix(const std::string& s, size_t& i, std::string& out) {
  if (i < s.size() && s[i] == '#') {
    size_t start = i++;
    long k;
    // The value itself is dropped; reading it here makes sure that the stoul in Select later gets
    // digits that fit.
    if (!ReadNumber(s, i, k)) return false;
    out = s.substr(start, i - start);
  } else if (i < s.size() && s[i] == '(') {
    size_t close = s.find(')', i);
    if (close == std::string::npos) return false;
    // Keeps both parentheses, which Select strips again. Everything up to the first ')' is taken
    // as it stands, so a value may hold '.' or '/' but not ')'.
    out = s.substr(i, close - i + 1);
    i = close + 1;
  }
  return true;
}

std::optional<std::vector<Step>> ParsePath(const std::string& s, std::string& error) {
  std::vector<Step> steps;
  size_t i = 0;
  // Tags and names may contain spaces and dots, so just '/' and ':' end them: "name:Gate 1.5/0" is
  // child 0 of the object "Gate 1.5". A field after a name therefore needs a ':' step in between.
  auto readUntilDelimiter = [&](std::string& out) {
    size_t start = i;
    while (i < s.size() && s[i] != '/' && s[i] != ':') ++i;
    out = s.substr(start, i - start);
    return !out.empty();
  };
  Step base;
  if (s.rfind("tag:", 0) == 0 || s.rfind("name:", 0) == 0) {
    base.kind = s[0] == 't' ? 't' : 'n';
    i = base.kind == 't' ? 4 : 5;
    if (!readUntilDelimiter(base.ident)) {
      error = "empty tag or name in '" + s + "'";
      return std::nullopt;
    }
  } else {
    base.kind = 'b';
    if (!ReadIdent(s, i, base.ident) || !ReadSuffix(s, i, base.suffix)) {
      error = "cannot read '" + s + "'";
      return std::nullopt;
    }
  }
  steps.push_back(base);
  while (i < s.size()) {
    Step st;
    // The delimiter itself becomes the step's kind; a character that is none of the three is
    // refused below.
    st.kind = s[i++];
    bool ok = true;
    if (st.kind == '.') {
      ok = ReadIdent(s, i, st.ident);
      if (ok && i < s.size() && s[i] == '[') {
        ++i;
        long idx = 0;
        ok = ReadNumber(s, i, idx) && i < s.size() && s[i] == ']';
        ++i;
        st.index = idx;
      }
    } else if (st.kind == '/') {
      long idx = 0;
      ok = ReadNumber(s, i, idx);
      st.index = idx;
    } else if (st.kind == ':') {
      ok = ReadIdent(s, i, st.ident) && ReadSuffix(s, i, st.suffix);
    } else {
      ok = false;
    }
    if (!ok) {
      error = "cannot read '" + s + "' at position " + std::to_string(i);
      return std::nullopt;
    }
    steps.push_back(st);
  }
  return steps;
}

// Where resolution stands after a step: on a behaviour (or a class, for statics) or on a scene object.
struct State {
  GameObject* object = nullptr;
  Behaviour* behaviour = nullptr;
  // Set while the walk stands on a class. Tag, name, field and child steps clear it, so a '.'
  // after one of them needs a ':' step first, as in "Door.frame:Lamp.bulb".
  const ClassInfo* cls = nullptr;
};

// Prefers the first object with the tag that is active in the hierarchy and falls back to the
// first inactive one, so that switched-off objects can still be named.
GameObject* FindTagged(Engine& engine, const std::string& tag) {
  GameObject* active = nullptr;
  GameObject* any = nullptr;
  engine.ForEachObject([&](GameObject& o) {
    if (o.tag != tag) return;
    if (!any) any = &o;
    if (!active && o.activeInHierarchy()) active = &o;
  });
  return active ? active : any;
}

}  // namespace

// Compares as numbers when both texts are numbers to their last character, otherwise as exact
// text. So "1" equals "1.0", while "12 m" matches just itself; the tolerance has no effect on
// text.
bool SameValue(const std::string& actual, const std::string& wanted, double tolerance) {
  auto number = [](const std::string& t, double& v) {
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size();
  };
  double a, w;
  if (number(actual, a) && number(wanted, w)) return std::fabs(a - w) <= tolerance;
  return actual == wanted;
}

Behaviour* Resolver::Select(const ClassInfo& cls, const std::string& suffix, GameObject* on, std::string& error) const {
  std::vector<Behaviour*> found;
  auto collect = [&](GameObject& o) {
    for (auto& c : o.components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      // Compares the registered class itself, so an instance registered under a derived class does
      // not count. The order of discovery is what #K counts.
      if (b && b->Info() == &cls) found.push_back(b);
    }
  };
  if (on)
    collect(*on);
  else
    engine_.ForEachObject(collect);

  if (suffix.empty()) {
    if (found.empty()) error = "no " + cls.name + (on ? " on " + on->name : " in the running app");
    return found.empty() ? nullptr : found.front();
  }
  if (suffix[0] == '#') {
    // Counts from zero: with two found, #1 is the last and #2 fails. The suffix must have digits
    // after the '#', as ReadSuffix ensures, because stoul throws without them.
    size_t k = std::stoul(suffix.substr(1));
    if (k >= found.size()) {
      error = cls.name + suffix + " does not exist (" + std::to_string(found.size()) + " found)";
      return nullptr;
    }
    return found[k];
  }
  std::string inner = suffix.substr(1, suffix.size() - 2);
  // Splits at the first '=', so the value may contain more of them. The comparison below has zero
  // tolerance: 2 matches "2.0" but not "2.01".
  size_t eq = inner.find('=');
  if (eq == std::string::npos) {
    error = "selector " + suffix + " needs field=value";
    return nullptr;
  }
  const FieldInfo* f = cls.Field(inner.substr(0, eq));
  if (!f || !f->plain()) {
    error = cls.name + " has no plain field " + inner.substr(0, eq);
    return nullptr;
  }
  for (Behaviour* b : found)
    if (SameValue(f->get(b), inner.substr(eq + 1), 0)) return b;
  error = "no " + cls.name + " with " + inner;
  return nullptr;
}

namespace {

// Applies one step; returns false with `error` set when it leads nowhere.
bool Apply(const Resolver& r, Engine& engine, const Step& st, State& s, std::string& error) {
  switch (st.kind) {
    case 't':
      s = {FindTagged(engine, st.ident), nullptr, nullptr};
      if (!s.object) error = "no object tagged " + st.ident;
      return s.object != nullptr;
    case 'n':
      s = {engine.FindByName(st.ident), nullptr, nullptr};
      if (!s.object) error = "no object named " + st.ident;
      return s.object != nullptr;
    case 'b':
    case ':': {
      const ClassInfo* cls = Registry::Find(st.ident);
      if (!cls) {
        error = "unknown class " + st.ident;
        return false;
      }
      GameObject* on = st.kind == ':' ? s.object : nullptr;
      if (st.kind == ':' && !on) {
        error = "nothing to look for " + st.ident + " on";
        return false;
      }
      // Kept apart from error because a missing instance is not yet a failure for a bare class
      // name at the start of a path.
      std::string selectError;
      Behaviour* b = r.Select(*cls, st.suffix, on, selectError);
      // A class without a live instance still gives access to its static fields.
      if (!b && (st.kind == ':' || !st.suffix.empty())) {
        error = selectError;
        return false;
      }
      s = {b ? &b->gameObject() : nullptr, b, cls};
      // Leaves the reason in place while the step succeeds, so that a later step or caller that
      // does need an instance can report it.
      if (!b) error = selectError;
      return true;
    }
    case '.': {
      if (!s.cls) {
        error = "." + st.ident + " needs a behaviour before it";
        return false;
      }
      const FieldInfo* f = s.cls->Field(st.ident);
      if (!f || f->plain()) {
        error = s.cls->name + " has no reference field " + st.ident;
        return false;
      }
      if (!f->isStatic && !s.behaviour) return false;  // the missing instance's error stands
      if (f->kind == FieldKind::List && !st.index) {
        error = s.cls->name + "." + st.ident + " is a list and needs [index]";
        return false;
      }
      size_t i = st.index ? static_cast<size_t>(*st.index) : 0;
      GameObject* o = f->object(s.behaviour, i);
      if (!o) {
        if (f->kind == FieldKind::List)
          error = s.cls->name + "." + st.ident + "[" + std::to_string(i) + "] is empty or past the end (" +
                  std::to_string(f->count(s.behaviour)) + " entries)";
        else
          error = s.cls->name + "." + st.ident + " is empty";
        return false;
      }
      s = {o, nullptr, nullptr};
      return true;
    }
    case '/': {
      if (!s.object) {
        error = "no object to take child " + std::to_string(*st.index) + " of";
        return false;
      }
      // The parser gives every '/' step an index, so it is read without a test.
      GameObject* c = s.object->child(static_cast<size_t>(*st.index));
      if (!c) {
        error = s.object->name + " has no child " + std::to_string(*st.index);
        return false;
      }
      s = {c, nullptr, nullptr};
      return true;
    }
  }
  return false;
}

}  // namespace

GameObject* Resolver::Object(const std::string& ref, std::string& error) const {
  auto steps = ParsePath(ref, error);
  if (!steps) return nullptr;
  State s;
  for (const Step& st : *steps)
    if (!Apply(*this, engine_, st, s, error)) return nullptr;
  // A class without an instance has already left its reason in error, which says more than this
  // text. Callers should go by the returned pointer, since a path through a static field can
  // succeed with that reason still set.
  if (!s.object && error.empty()) error = ref + " names no object";
  return s.object;
}

std::optional<MemberRef> Resolver::Member(const std::string& path, std::string& error) const {
  auto steps = ParsePath(path, error);
  if (!steps) return std::nullopt;
  if (steps->size() < 2 || steps->back().kind != '.' || steps->back().index) {
    error = "'" + path + "' does not end in .member";
    return std::nullopt;
  }
  Step last = steps->back();
  steps->pop_back();
  State s;
  for (const Step& st : *steps)
    if (!Apply(*this, engine_, st, s, error)) return std::nullopt;
  if (!s.cls) {
    error = "'" + path + "' does not name a behaviour before ." + last.ident;
    return std::nullopt;
  }
  if (!s.behaviour) {
    const FieldInfo* f = s.cls->Field(last.ident);
    const OpInfo* op = s.cls->Op(last.ident, 0);
    // Without an instance a static field or static operation is accepted. With one, the member's
    // existence is not checked, so the caller has to look it up in the class.
    if (!(f && f->isStatic) && !(op && op->isStatic)) {
      if (error.empty()) error = "no " + s.cls->name + " in the running app";
      return std::nullopt;
    }
  }
  // Removes the reason a class without an instance may have left, so that success comes with an
  // empty error.
  error.clear();
  return MemberRef{s.behaviour, s.cls, last.ident};
}

}  // namespace patrol::sim
