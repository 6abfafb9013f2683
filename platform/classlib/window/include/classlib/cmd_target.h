// Command routing and update-UI.
//
// A CCmdTarget maps command ids to handlers and, optionally, to update handlers that decide
// whether a menu item or toolbar button is enabled, checked or what it reads. A command is
// routed along a chain of targets (a frame sends it to its active view, the view's document,
// itself, then the application) until one takes it. Update-UI asks the same chain: a target
// with an update handler decides; a target with only a command handler enables the command;
// when no target has either, the command is disabled. A program can also hold commands back
// by a gate of its own (SetCommandGate): a command the gate refuses is disabled and does not
// run, whichever target handles it.
#ifndef CLASSLIB_CMD_TARGET_H
#define CLASSLIB_CMD_TARGET_H

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "classlib/cstring.h"
#include "classlib/object.h"

// The state of one command's user interface as update handlers set it.
class CCmdUI {
 public:
  explicit CCmdUI(unsigned nID) : m_nID(nID) {}

  void Enable(bool bOn = true) { m_bEnabled = bOn; }
  void SetCheck(int nCheck = 1) {  // 0 off, 1 on
    m_nCheck = nCheck;
    m_bCheckSet = true;
  }
  void SetText(const CString& text) { m_text = text; }

  unsigned m_nID;
  bool m_bEnabled = false;  // what the chain decided
  int m_nCheck = 0;
  bool m_bCheckSet = false;       // a handler set the check (menus show it when checkable)
  std::optional<CString> m_text;  // set when a handler gave a text
};

class CCmdTarget : public CObject {
  CL_DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Runs the handler of `nID` (pCmdUI null) or answers its update (pCmdUI set); true when
  // this target, or a target it routes to, took it. Derived classes extend the route.
  virtual bool OnCmdMsg(unsigned nID, CCmdUI* pCmdUI);

  // Sends command `nID` along this target's route; true when a handler ran.
  bool DoCommand(unsigned nID) { return OnCmdMsg(nID, nullptr); }
  // The command's state along this target's route (disabled when nothing takes it).
  CCmdUI UpdateCommand(unsigned nID);

 protected:
  CCmdTarget() = default;

  // Handler registration, usually in the constructor. A later registration of an id
  // replaces the earlier one.
  void MapCommand(unsigned nID, std::function<void()> handler);
  void MapCommandRange(unsigned nFirst, unsigned nLast, std::function<void(unsigned)> handler);
  void MapUpdate(unsigned nID, std::function<void(CCmdUI&)> handler);
  void MapUpdateRange(unsigned nFirst, unsigned nLast, std::function<void(CCmdUI&)> handler);

  // This target's own handlers only, without the route.
  bool OwnCmdMsg(unsigned nID, CCmdUI* pCmdUI);

 private:
  template <class Fn>
  struct Range {
    unsigned nFirst;
    unsigned nLast;
    Fn handler;
  };

  std::map<unsigned, std::function<void()>> m_commands;
  std::map<unsigned, std::function<void(CCmdUI&)>> m_updates;
  std::vector<Range<std::function<void(unsigned)>>> m_commandRanges;
  std::vector<Range<std::function<void(CCmdUI&)>>> m_updateRanges;
};

namespace classlib {

// Whether command nID may run now; the program decides (for instance: the window the command
// opens is built). Every target's own handlers ask it first.
using CommandGate = std::function<bool(unsigned nID)>;
// Installs `gate` (an empty one lets every command through); returns the one before.
CommandGate SetCommandGate(CommandGate gate);
// True when no gate is installed or the gate lets nID through.
bool CommandReady(unsigned nID);

}  // namespace classlib

#endif
