// The scripted seam: queued answers, the record of calls and the headless dialog run.
#include "classlib/scripted_ui.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "classlib/menu.h"
#include "classlib/property_sheet.h"

namespace classlib {

// Lets dialogs, prompts and menus run without windows. Control state is built from the dialog's
// layout, and a DialogDriver changes it as a user would, then calls the dialog's handler.
// ScriptedUi takes its answers from queues, oldest first, falls back to a default when a queue is
// empty, and records each call in m_calls. RunModal ties these together: it attaches the controls,
// initialises the dialog, runs the queued script and detaches again.
HeadlessControls::HeadlessControls(const DialogLayout& layout)
    : m_caption(layout.caption), m_frame{0, 0, layout.clientSize.cx, layout.clientSize.cy} {
  for (const ControlDef& controlDef : layout.controls) {
    // Controls without an id cannot be looked up, so they have no state here.
    if (controlDef.nID == kNoId) continue;
    State state;
    state.kind = controlDef.kind;
    state.text = controlDef.text;
    state.enabled = !(controlDef.flags & kDisabled);
    state.visible = !(controlDef.flags & kHidden);
    state.flags = controlDef.flags;
    m_controls.emplace(controlDef.nID, state);
  }
}

HeadlessControls::State& HeadlessControls::At(int nID) {
  auto it = m_controls.find(nID);
  if (it == m_controls.end()) throw std::out_of_range("the dialog has no control of this id");
  return it->second;
}

const HeadlessControls::State& HeadlessControls::At(int nID) const {
  // The cast is harmless because the other overload only looks up and changes nothing.
  return const_cast<HeadlessControls*>(this)->At(nID);
}

// items and selected are parallel and must change together, so an existing selection stays with
// its text when a new one is inserted before it. Returns the index used, which in a sorted list
// depends on the text.
int HeadlessControls::AddString(int nID, const CString& text) {
  State& list = At(nID);
  int index = (list.flags & kSorted) ? SortedInsertIndex(list.items, text)
                                     : static_cast<int>(list.items.size());
  list.items.insert(list.items.begin() + index, text);
  list.selected.insert(list.selected.begin() + index, 0);
  return index;
}

// nIndex must be valid; it is not checked.
void HeadlessControls::DeleteString(int nID, int nIndex) {
  State& list = At(nID);
  list.items.erase(list.items.begin() + nIndex);
  list.selected.erase(list.selected.begin() + nIndex);
}

void HeadlessControls::ResetContent(int nID) {
  At(nID).items.clear();
  At(nID).selected.clear();
}

std::vector<int> HeadlessControls::GetSelectedItems(int nID) const {
  std::vector<int> indexes;
  const State& list = At(nID);
  for (size_t i = 0; i < list.selected.size(); ++i) {
    if (list.selected[i]) indexes.push_back(static_cast<int>(i));
  }
  return indexes;
}

void HeadlessControls::SetSelected(int nID, int nIndex, bool bSelected) {
  State& list = At(nID);
  // In a single-selection list, selecting an item first clears the others.
  if (!(list.flags & kMultiSelect) && bSelected) std::fill(list.selected.begin(), list.selected.end(), 0);
  list.selected.at(nIndex) = bSelected ? 1 : 0;
}

void HeadlessControls::SetFocus(int nID) {
  // The lookup throws for an unknown id before the focus changes.
  At(nID);
  m_nFocus = nID;
}

void HeadlessControls::MoveTo(CPoint topLeft) {
  // The new corners are computed from the old frame before the assignment, so the size is kept.
  m_frame = {topLeft.x, topLeft.y, topLeft.x + m_frame.Width(), topLeft.y + m_frame.Height()};
}

void DialogDriver::Type(int nID, const CString& text) {
  // A limit of zero or less means no limit; otherwise the text is cut as an edit control would
  // stop the typing.
  int limit = m_controls.GetLimitText(nID);
  m_controls.SetText(nID, limit > 0 ? text.Left(limit) : text);
  m_dialog.OnEditChange(nID);
}

// Replaces the whole selection, then notifies once. In a single-selection list only the last of
// several texts stays selected. An unknown text throws before the dialog is notified.
void DialogDriver::Select(int nID, const std::vector<CString>& texts) {
  if (!m_controls.IsEnabled(nID)) throw std::logic_error("the list is disabled");
  for (int i = 0; i < m_controls.GetCount(nID); ++i) m_controls.SetSelected(nID, i, false);
  for (const CString& text : texts) {
    int found = -1;
    for (int i = 0; i < m_controls.GetCount(nID) && found < 0; ++i) {
      if (m_controls.GetItemText(nID, i) == text) found = i;
    }
    if (found < 0) throw std::out_of_range("the list has no such item");
    m_controls.SetSelected(nID, found, true);
  }
  m_dialog.OnSelChange(nID);
}

void DialogDriver::AskHelp(int nID, bool bContextMenu) {
  m_controls.GetText(nID);  // the control must exist
  m_dialog.OnHelpRequest(nID, bContextMenu);
}

// Throws std::bad_cast when the dialog is not a sheet. The page is activated first, so it has been
// initialised before the driver touches it. Its controls are those RunModal attached.
DialogDriver DialogDriver::Page(int nPage) {
  auto& sheet = dynamic_cast<CPropertySheet&>(m_dialog);
  sheet.SetActivePage(nPage);
  CPropertyPage& page = *sheet.GetPage(nPage);
  return DialogDriver(page, dynamic_cast<HeadlessControls&>(page.Controls()));
}

void DialogDriver::Click(int nID) {
  // The layout is searched rather than the control states, because a radio group is defined by the
  // order of the controls.
  const auto& controls = m_dialog.GetLayout().controls;
  size_t i = 0;
  while (i < controls.size() && controls[i].nID != nID) ++i;
  if (i == controls.size()) throw std::out_of_range("the dialog has no control of this id");
  if (controls[i].kind == ControlKind::Check) {
    m_controls.SetCheck(nID, m_controls.GetCheck(nID) ? 0 : 1);
    m_dialog.OnButton(nID);
    return;
  }
  if (controls[i].kind != ControlKind::Radio) {
    throw std::invalid_argument("Click is for radio buttons and check boxes");
  }
  size_t first = i;
  // Goes back to the group's first button, stopping at a group start or after a control of another
  // kind. For radios A (start), B, C (start), D, a click on B goes back to A; the loop below
  // clears A, sets B and stops at C, leaving the second group alone.
  while (first > 0 && !(controls[first].flags & kGroupStart) &&
         controls[first - 1].kind == ControlKind::Radio) {
    --first;
  }
  for (size_t k = first; k < controls.size() && controls[k].kind == ControlKind::Radio; ++k) {
    if (k > first && (controls[k].flags & kGroupStart)) break;
    m_controls.SetCheck(controls[k].nID, k == i ? 1 : 0);
  }
  m_dialog.DoCommand(static_cast<unsigned>(nID));
}

void DialogDriver::Press(int nID) {
  // Cancel is accepted without asking for its state, so it works in a dialog that has no Cancel
  // button.
  if (nID != IDCANCEL && !m_controls.IsEnabled(nID)) {
    throw std::logic_error("the button is disabled");
  }
  m_dialog.OnButton(nID);
}

void ScriptedUi::QueueDialogResult(int nButton) {
  QueueDialog([nButton](DialogDriver& d) { d.Press(nButton); });
}

std::vector<UiCall> ScriptedUi::CallsOf(UiCall::Kind kind) const {
  std::vector<UiCall> calls;
  for (const UiCall& call : m_calls) {
    if (call.kind == kind) calls.push_back(call);
  }
  return calls;
}

int ScriptedUi::MessageBox(const CString& text, const CString& caption, unsigned type) {
  // With no answer queued, the box's default button is the answer.
  int answer = ButtonsOf(type).defaultId;
  if (!m_answers.empty()) {
    answer = m_answers.front();
    m_answers.pop_front();
  }
  UiCall call{UiCall::kMessageBox};
  call.text = text;
  call.caption = caption;
  call.type = type;
  call.result = answer;
  call.waitCount = WaitCursorCount();
  m_calls.push_back(call);
  return answer;
}

std::optional<CString> ScriptedUi::PromptFile(const FilePrompt& prompt) {
  // Stays empty when no file is queued, which reads as a cancelled prompt.
  std::optional<CString> answer;
  if (!m_files.empty()) {
    answer = m_files.front();
    m_files.pop_front();
  }
  UiCall call{UiCall::kFilePrompt};
  call.text = prompt.title;
  call.prompt = prompt;
  call.file = answer;
  call.waitCount = WaitCursorCount();
  m_calls.push_back(call);
  return answer;
}

int ScriptedUi::RunModal(CDialog& dialog) {
  DialogScript script;
  if (!m_dialogs.empty()) {
    script = std::move(m_dialogs.front());
    m_dialogs.pop_front();
  }
  // Recorded first, so calls the dialog makes come after it.
  size_t index = m_calls.size();
  UiCall record{UiCall::kDialog};
  record.data = dialog.GetTemplateID();
  record.waitCount = WaitCursorCount();
  m_calls.push_back(record);

  HeadlessControls controls(dialog.GetLayout());
  auto* sheet = dynamic_cast<CPropertySheet*>(&dialog);
  std::vector<std::unique_ptr<HeadlessControls>> pageControls;
  // Detaches on every way out, exceptions included. It is declared after the control objects and
  // so is destroyed before them, which means no dialog keeps a pointer to dead controls.
  struct Detach {
    CDialog& d;
    CPropertySheet* s;
    ~Detach() {
      for (int i = 0; s && i < s->GetPageCount(); ++i) s->GetPage(i)->AttachControls(nullptr);
      d.AttachControls(nullptr);
    }
  } detach{dialog, sheet};
  // Pages need their controls before dialog.OnInitDialog() below, since a sheet activates its
  // starting page there.
  for (int i = 0; sheet && i < sheet->GetPageCount(); ++i) {
    pageControls.push_back(std::make_unique<HeadlessControls>(sheet->GetPage(i)->GetLayout()));
    sheet->GetPage(i)->AttachControls(pageControls.back().get());
  }
  dialog.AttachControls(&controls);
  dialog.OnInitDialog();
  DialogDriver driver(dialog, controls);
  if (script) {
    script(driver);
    // A real modal loop would not return here, so a script that leaves the dialog open is an
    // error.
    if (!dialog.IsEnded()) throw std::logic_error("the dialog script did not end the dialog");
  } else if (!dialog.IsEnded()) {
    // Without a script the dialog is cancelled, unless OnInitDialog has already ended it.
    driver.Press(IDCANCEL);
  }
  // These are known only after the run. If the script throws, the record stays without them.
  m_calls[index].result = dialog.GetResult();
  m_calls[index].caption = controls.GetCaption();
  m_calls[index].position = controls.GetWindowRect().TopLeft();
  return dialog.GetResult();
}

bool ScriptedUi::PrintSetup(CWnd*) {
  bool ok = false;
  if (!m_printSetups.empty()) {
    ok = m_printSetups.front();
    m_printSetups.pop_front();
  }
  UiCall call{UiCall::kPrintSetup};
  call.result = ok ? 1 : 0;
  call.waitCount = WaitCursorCount();
  m_calls.push_back(call);
  return ok;
}

unsigned ScriptedUi::TrackPopupMenu(const CMenu& menu, CPoint screenPoint, CWnd*) {
  unsigned chosen = 0;
  if (!m_menuChoices.empty()) {
    chosen = m_menuChoices.front();
    m_menuChoices.pop_front();
  }
  UiCall call{UiCall::kPopupMenu};
  call.position = screenPoint;
  // Only the top level is recorded; a submenu appears as its text with the id unsigned(-1).
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    call.menuItems.emplace_back(menu.GetMenuItemID(i), menu.GetMenuString(i));
  }
  call.result = static_cast<int>(chosen);
  call.waitCount = WaitCursorCount();
  m_calls.push_back(call);
  return chosen;
}

void ScriptedUi::WinHelp(const CString& helpFile, unsigned command, unsigned long data) {
  UiCall call{UiCall::kHelp};
  call.text = helpFile;
  call.type = command;
  call.data = data;
  call.waitCount = WaitCursorCount();
  m_calls.push_back(call);
}

}  // namespace classlib
