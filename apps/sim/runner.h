#pragma once
// The scenario runner: executes the commands of scenario files against a simulated phone and counts checks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/sim/paths.h"
#include "apps/sim/scenario.h"
#include "apps/sim/sim_app.h"

namespace patrol::sim {

class Runner;

struct CommandSpec {
  std::string key;      // one or two leading words: "wait", "expect active", "store int"
  std::string pattern;  // argument kinds: R ref, W word, T text, N number, I integer, B on/off or yes/no;
                        // '?' makes the rest optional, a trailing '*' takes any number of words
  bool needsApp = true;
  std::function<void(Runner&, const Command&, const std::vector<std::string>& args)> run;
};

class Runner {
 public:
  Runner();

  // Later subsystems add their own commands; none may change the meaning of an existing one.
  static void Register(CommandSpec spec);

  // Checks every command's shape; returns the errors (the scenario is not run when there are any).
  std::vector<ParseError> Validate(const Scenario& scenario) const;
  void Run(const Scenario& scenario);

  int passed() const { return passed_; }
  int failed() const { return failed_; }

  // --- For command handlers ---
  SimApp& app() { return *app_; }
  Engine& engine() { return *app_->engine(); }
  Resolver resolver() { return Resolver(engine()); }
  void Check(const Command& c, bool ok, const std::string& got);
  void Fail(const Command& c, const std::string& got) { Check(c, false, got); }
  // The object a REF names; fails the command and returns null when it names nothing.
  GameObject* ObjectOrFail(const Command& c, const std::string& ref);
  template <class T>
  T* ComponentOrFail(const Command& c, const std::string& ref, const char* what) {
    GameObject* o = ObjectOrFail(c, ref);
    if (!o) return nullptr;
    T* t = o->GetComponent<T>();
    if (!t) t = o->GetComponentInChildren<T>();
    if (!t) Fail(c, o->name + " has no " + what);
    return t;
  }
  size_t& logMark() { return logMark_; }

 private:
  static std::vector<CommandSpec>& Specs();
  static const CommandSpec* Find(const Command& c, size_t& argStart);

  std::unique_ptr<SimApp> app_;
  size_t logMark_ = 0;
  int passed_ = 0;
  int failed_ = 0;
};

void RegisterCoreCommands();

}  // namespace patrol::sim
