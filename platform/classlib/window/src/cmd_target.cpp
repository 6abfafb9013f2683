// Command routing: a target's own handlers, and update-UI's rule that a command nobody
// handles is disabled.
#include "classlib/cmd_target.h"

CL_IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

bool CCmdTarget::OnCmdMsg(unsigned nID, CCmdUI* pCmdUI) { return OwnCmdMsg(nID, pCmdUI); }

CCmdUI CCmdTarget::UpdateCommand(unsigned nID) {
  CCmdUI ui(nID);
  if (!OnCmdMsg(nID, &ui)) ui.Enable(false);
  return ui;
}

namespace classlib {
namespace {

CommandGate& Gate() {
  static CommandGate gate;
  return gate;
}

}  // namespace

CommandGate SetCommandGate(CommandGate gate) {
  CommandGate before = std::move(Gate());
  Gate() = std::move(gate);
  return before;
}

bool CommandReady(unsigned nID) { return !Gate() || Gate()(nID); }

}  // namespace classlib

bool CCmdTarget::OwnCmdMsg(unsigned nID, CCmdUI* pCmdUI) {
  // A held-back command is taken here, so that no later target enables or runs it.
  if (!classlib::CommandReady(nID)) {
    if (pCmdUI) pCmdUI->Enable(false);
    return true;
  }
  if (pCmdUI) {
    if (auto it = m_updates.find(nID); it != m_updates.end()) {
      it->second(*pCmdUI);
      return true;
    }
    for (const auto& range : m_updateRanges) {
      if (nID >= range.nFirst && nID <= range.nLast) {
        range.handler(*pCmdUI);
        return true;
      }
    }
  }
  auto command = m_commands.find(nID);
  const std::function<void(unsigned)>* ranged = nullptr;
  if (command == m_commands.end()) {
    for (const auto& range : m_commandRanges) {
      if (nID >= range.nFirst && nID <= range.nLast) ranged = &range.handler;
    }
    if (!ranged) return false;
  }
  if (pCmdUI) {
    pCmdUI->Enable(true);  // a handler and no update handler: enabled
    return true;
  }
  // Copied, so a handler that re-maps its own id does not destroy itself while it runs.
  if (ranged) {
    std::function<void(unsigned)> handler = *ranged;
    handler(nID);
  } else {
    std::function<void()> handler = command->second;
    handler();
  }
  return true;
}

void CCmdTarget::MapCommand(unsigned nID, std::function<void()> handler) {
  m_commands[nID] = std::move(handler);
}

void CCmdTarget::MapCommandRange(unsigned nFirst, unsigned nLast,
                                 std::function<void(unsigned)> handler) {
  m_commandRanges.push_back({nFirst, nLast, std::move(handler)});
}

void CCmdTarget::MapUpdate(unsigned nID, std::function<void(CCmdUI&)> handler) {
  m_updates[nID] = std::move(handler);
}

void CCmdTarget::MapUpdateRange(unsigned nFirst, unsigned nLast,
                                std::function<void(CCmdUI&)> handler) {
  m_updateRanges.push_back({nFirst, nLast, std::move(handler)});
}
