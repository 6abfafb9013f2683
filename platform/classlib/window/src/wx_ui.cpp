// The real seam: wx dialogs for message boxes and file names, and the dialog base's layouts
// realised as wx controls.
#include "classlib/wx_ui.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/cmndata.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/printdlg.h>
#include <wx/propdlg.h>
#include <wx/bookctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "classlib/dialog.h"
#include "classlib/menu.h"
#include "classlib/property_sheet.h"
#include "classlib/window.h"
#include "winsys/help.h"

namespace classlib {

// Shows the library's dialogs, boxes, prompts and popup menus through wx. For a dialog, RunModal
// builds the controls from its layout, attaches a WxDialogControls, calls OnInitDialog and then
// enters the modal loop. From there wx events call the dialog's handlers, which read and change
// the controls by id through the attached object. RunSheet does the same for a property sheet,
// with one such object per page and one for the sheet. These objects live as long as the call, so
// they are detached before it returns. Text crosses over through ToWx and FromWx.
wxString ToWx(const CString& text) {
  wxString s = wxString::FromUTF8(text.str().c_str(), text.str().size());
  // Bytes that are no UTF-8 (texts typed in another code page) read as Latin-1.
  return s.empty() && !text.IsEmpty() ? wxString::From8BitData(text, text.GetLength()) : s;
}

CString FromWx(const wxString& text) {
  // The buffer has to outlive the copy made from its pointer and length.
  wxScopedCharBuffer utf8 = text.utf8_str();
  return CString(std::string(utf8.data(), utf8.length()));
}

namespace {

// What a box, prompt or dialog belongs to: the modal dialog in front while one runs (a box
// that its Help button shows, say), so that it comes back on top when the box goes; else the
// application's main window.
wxWindow* TopWindow() {
  // Walks from the newest window back, so of several nested modal dialogs the innermost is found
  // first.
  for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
    auto* dialog = dynamic_cast<wxDialog*>(*it);
    if (dialog && dialog->IsModal() && dialog->IsShown()) return dialog;
  }
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

wxBitmap IconBitmap(StandardIcon icon) {
  wxArtID id;
  switch (icon) {
    case StandardIcon::Exclamation:
      id = wxART_WARNING;
      break;
    case StandardIcon::Question:
      id = wxART_QUESTION;
      break;
    case StandardIcon::Information:
      id = wxART_INFORMATION;
      break;
    case StandardIcon::Stop:
      id = wxART_ERROR;
      break;
    case StandardIcon::None:
      // An empty bitmap, so SetIcon with None clears the picture.
      return wxBitmap();
  }
  return wxArtProvider::GetBitmap(id, wxART_MESSAGE_BOX, wxSize(32, 32));
}

// The controls of a dialog realised as wx windows.
class WxDialogControls : public DialogControls {
 public:
  // The controls of `layout`, children of `window`; `dialog` is the modal window they show in
  // (the window itself, or the sheet that holds the page).
  WxDialogControls(wxWindow& window, wxDialog& dialog, const DialogLayout& layout)
      : m_window(window), m_dialog(dialog), m_layout(layout) {}

  CString GetText(int nID) const override {
    wxWindow* w = At(nID);
    // A text box keeps its content as a value, while the other controls have theirs as a label.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return FromWx(edit->GetValue());
    return FromWx(w->GetLabel());
  }
  void SetText(int nID, const CString& text) override {
    wxWindow* w = At(nID);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
      // ChangeValue sends no text event, so setting a text from code does not come back as
      // OnEditChange; SetValue would.
      edit->ChangeValue(ToWx(text));
    } else if (auto* label = dynamic_cast<wxStaticText*>(w)) {
      label->SetLabelText(ToWx(text));  // "&" shows as itself in a text
    } else {
      w->SetLabel(ToWx(text));
    }
  }
  int GetCheck(int nID) const override {
    wxWindow* w = At(nID);
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) return box->GetValue() ? 1 : 0;
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) return radio->GetValue() ? 1 : 0;
    // A control that can't be checked counts as unchecked.
    return 0;
  }
  void SetCheck(int nID, int nCheck) override {
    wxWindow* w = At(nID);
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) box->SetValue(nCheck != 0);
    // A radio group always shows one button on: only the one switched on counts.
    if (auto* radio = dynamic_cast<wxRadioButton*>(w); radio && nCheck) radio->SetValue(true);
  }
  void SetLimitText(int nID, int nMax) override {
    // The toolkit would cut a longer text already there; that one stays whole, and the
    // validation on OK reports it instead.
    auto* edit = dynamic_cast<wxTextCtrl*>(At(nID));
    // With a limit of 5, an existing text of 8 characters leaves the box without the limit, while
    // one of 5 gets it.
    if (edit && edit->GetValue().length() <= size_t(nMax)) edit->SetMaxLength(nMax);
  }
  void Enable(int nID, bool bEnable) override { At(nID)->Enable(bEnable); }
  bool IsEnabled(int nID) const override { return At(nID)->IsEnabled(); }
  void Show(int nID, bool bShow) override { At(nID)->Show(bShow); }
  bool IsVisible(int nID) const override { return At(nID)->IsShown(); }
  void SetFocus(int nID) override { At(nID)->SetFocus(); }
  int GetFocus() const override {
    wxWindow* focus = wxWindow::FindFocus();
    // Counts just direct children that the layout names. Focus in another window, or deeper inside
    // a custom control, gives kNoId.
    return focus && focus->GetParent() == &m_window && m_layout.Find(focus->GetId())
               ? focus->GetId()
               : kNoId;
  }
  void SetIcon(int nID, StandardIcon icon) override {
    // Controls of another kind ignore the call.
    if (auto* picture = dynamic_cast<wxStaticBitmap*>(At(nID))) {
      picture->SetBitmap(IconBitmap(icon));
    }
  }
  int AddString(int nID, const CString& text) override {
    // This comes first because it throws for an unknown id, which is why the result of Find can be
    // used below without a test.
    wxItemContainer& list = List(nID);
    int index = static_cast<int>(list.GetCount());
    if (m_layout.Find(nID)->flags & kSorted) {
      std::vector<CString> items;
      for (unsigned i = 0; i < list.GetCount(); ++i) items.push_back(FromWx(list.GetString(i)));
      // The new text's place is worked out from the items now in the list, so a sorted list stays
      // in order only if its entries all came in this way.
      index = SortedInsertIndex(items, text);
    }
    return list.Insert(ToWx(text), index);
  }
  void DeleteString(int nID, int nIndex) override { List(nID).Delete(nIndex); }
  void ResetContent(int nID) override { List(nID).Clear(); }
  int GetCount(int nID) const override { return static_cast<int>(List(nID).GetCount()); }
  CString GetItemText(int nID, int nIndex) const override {
    return FromWx(List(nID).GetString(nIndex));
  }
  std::vector<int> GetSelectedItems(int nID) const override {
    std::vector<int> indexes;
    if (auto* box = dynamic_cast<wxListBox*>(At(nID))) {
      wxArrayInt selections;
      box->GetSelections(selections);
      for (int index : selections) indexes.push_back(index);
      // Callers get ascending indexes whatever order the toolkit reports.
      std::sort(indexes.begin(), indexes.end());
    } else if (int index = List(nID).GetSelection(); index != wxNOT_FOUND) {
      indexes.push_back(index);
    }
    return indexes;
  }
  void SetSelected(int nID, int nIndex, bool bSelected) override {
    if (auto* box = dynamic_cast<wxListBox*>(At(nID))) {
      if (bSelected) {
        box->SetSelection(nIndex);
      } else {
        box->Deselect(nIndex);
      }
    } else {
      // A drop-down cannot deselect a single entry; it is set to no selection instead.
      List(nID).SetSelection(bSelected ? nIndex : wxNOT_FOUND);
    }
  }
  // The caption, the position and the end of the dialog belong to the modal window. For a property
  // page that is the sheet, not the page's panel.
  CString GetCaption() const override { return FromWx(m_dialog.GetTitle()); }
  void SetCaption(const CString& caption) override { m_dialog.SetTitle(ToWx(caption)); }
  CRect GetWindowRect() const override {
    wxRect r = m_dialog.GetScreenRect();
    return {r.x, r.y, r.x + r.width, r.y + r.height};
  }
  void MoveTo(CPoint topLeft) override { m_dialog.Move(topLeft.x, topLeft.y); }
  void EndDialog(int nResult) override {
    // EndModal may be called just while the modal loop runs. A dialog that ends itself in
    // OnInitDialog comes here too early for that, and RunModal and RunSheet then see IsEnded and
    // skip the loop.
    if (m_dialog.IsModal()) m_dialog.EndModal(nResult);
  }
  CWnd* GetCustomWindow(int nID) override {
    const ControlDef* controlDef = m_layout.Find(nID);
    if (!controlDef || controlDef->kind != ControlKind::Custom) {
      throw std::out_of_range("no custom control of this id");
    }
    // The object is made at the first request and kept, so later calls for the same id return the
    // same pointer. It lives as long as this controls object.
    std::unique_ptr<CWnd>& wnd = m_custom[nID];
    if (!wnd) {
      wnd = std::make_unique<CWnd>();
      wnd->Attach(At(nID));
    }
    return wnd.get();
  }

 private:
  // Every access by id passes through here. Ids missing from the layout are refused even if the
  // toolkit has a window with that id, and the result is not null, so callers use it unchecked.
  wxWindow* At(int nID) const {
    wxWindow* w = m_layout.Find(nID) ? m_window.FindWindow(nID) : nullptr;
    if (!w) throw std::out_of_range("the dialog has no control of this id");
    return w;
  }

  // Covers list boxes and drop-downs alike through their common container base; another control
  // throws.
  wxItemContainer& List(int nID) const {
    auto* list = dynamic_cast<wxItemContainer*>(At(nID));
    if (!list) throw std::out_of_range("the control is no list");
    return *list;
  }

  wxWindow& m_window;
  wxDialog& m_dialog;
  // A reference, so the layout must outlive this object.
  const DialogLayout& m_layout;
  std::map<int, std::unique_ptr<CWnd>> m_custom;  // bound to their places, not owning them
};

// Creates one control as a child of the window, which owns it. Controls must be created in layout
// order, because a radio button looks at the one made before it.
void CreateControl(wxWindow& window, const ControlDef& controlDef) {
  wxPoint at(controlDef.rect.left, controlDef.rect.top);
  wxSize size(controlDef.rect.Width(), controlDef.rect.Height());
  // Controls without an id get one from the toolkit, so several nameless labels can stand side by
  // side.
  int id = controlDef.nID == kNoId ? wxID_ANY : controlDef.nID;
  wxString text = ToWx(controlDef.text);
  wxWindow* control = nullptr;
  switch (controlDef.kind) {
    case ControlKind::Label: {
      // Without auto-resizing the label keeps the layout's rectangle when its text changes, and
      // right alignment keeps its edge.
      long style = wxST_NO_AUTORESIZE | ((controlDef.flags & kRightAlign) ? wxALIGN_RIGHT : 0);
      control = new wxStaticText(&window, id, text, at, size, style);
      break;
    }
    case ControlKind::Edit: {
      long style = ((controlDef.flags & kPassword) ? wxTE_PASSWORD : 0) |
                   ((controlDef.flags & kRightAlign) ? wxTE_RIGHT : 0) |
                   ((controlDef.flags & kMultiLine) ? wxTE_MULTILINE : 0);
      control = new wxTextCtrl(&window, id, text, at, size, style);
      break;
    }
    case ControlKind::Button: {
      auto* button = new wxButton(&window, id, text, at, size);
      // Enter then presses this button.
      if (controlDef.flags & kDefaultButton) button->SetDefault();
      control = button;
      break;
    }
    case ControlKind::Check:
      control = new wxCheckBox(&window, id, text, at, size);
      break;
    case ControlKind::Radio: {
      wxWindowList& children = window.GetChildren();
      // The last child so far is the control before this one. In the order label, radio, radio,
      // the first radio follows a label and opens a group, and the second joins it.
      bool afterRadio = !children.empty() && dynamic_cast<wxRadioButton*>(children.back());
      // The flag is needed where two groups follow each other directly; without it their buttons
      // would switch each other off.
      long style = ((controlDef.flags & kGroupStart) || !afterRadio) ? wxRB_GROUP : 0;
      control = new wxRadioButton(&window, id, text, at, size, style);
      break;
    }
    case ControlKind::GroupBox:
      control = new wxStaticBox(&window, id, text, at, size);
      break;
    case ControlKind::Icon:
      // The place starts empty, and SetIcon supplies the picture later.
      control = new wxStaticBitmap(&window, id, wxBitmap(), at, size);
      break;
    case ControlKind::Custom:
      // An empty panel holds the place; GetCustomWindow wraps it so that the dialog can put its
      // own window inside.
      control = new wxPanel(&window, id, at, size);
      break;
    case ControlKind::List:
      if (controlDef.flags & kDropDown) {
        control = new wxChoice(&window, id, at, size);
      } else {
        control = new wxListBox(&window, id, at, size, 0, nullptr,
                                (controlDef.flags & kMultiSelect) ? wxLB_EXTENDED : wxLB_SINGLE);
      }
      break;
  }
  // Hidden and disabled controls still exist, so the dialog can find them by id and turn them on
  // later.
  if (controlDef.flags & kHidden) control->Hide();
  if (controlDef.flags & kDisabled) control->Disable();
}

// The control of the dialog's help table that `w` belongs to: `w` or the nearest window
// around it inside `window` (a grid or tree sits in a place of the layout) whose id the
// table names; null when none does.
wxWindow* HelpControl(wxWindow* w, const wxWindow& window, const CDialog& dialog) {
  // The walk stops at the dialog or page window itself, whose own id is not looked up.
  for (; w && w != &window; w = w->GetParent())
    if (dialog.HasHelpFor(w->GetId())) return w;
  return nullptr;
}

// F1 on a control and the right button on it ask the dialog for the control's help topic.
void BindContextHelp(wxWindow& window, CDialog& dialog) {
  // Without a help table nothing is bound, and F1 and the right button keep their usual effect.
  if (!dialog.HasHelpTable()) return;
  // The hook sees a key before the focused control does, so F1 works inside a text box too.
  window.Bind(wxEVT_CHAR_HOOK, [&window, &dialog](wxKeyEvent& event) {
    wxWindow* control =
        event.GetKeyCode() == WXK_F1 ? HelpControl(wxWindow::FindFocus(), window, dialog) : nullptr;
    if (!control) {
      // Every other key has to be passed on, or typing in the dialog would stop working.
      event.Skip();
      return;
    }
    dialog.OnHelpRequest(control->GetId(), false);
  });
  window.Bind(wxEVT_CONTEXT_MENU, [&window, &dialog](wxContextMenuEvent& event) {
    wxWindow* control =
        HelpControl(dynamic_cast<wxWindow*>(event.GetEventObject()), window, dialog);
    if (!control) {
      event.Skip();
      return;
    }
    // The second argument tells the two ways apart: true for the context menu event, false for F1.
    dialog.OnHelpRequest(control->GetId(), true);
  });
}

// A property sheet: the toolkit's sheet dialog with one notebook page per page, each page's
// controls built from its layout, initialised when its tab is first chosen.
int RunSheet(CPropertySheet& sheet, wxWindow* parent) {
  // The close box comes with the system menu; a sheet without one is left through its buttons or
  // the keyboard.
  long style = wxCAPTION | (sheet.HasSystemMenu() ? wxSYSTEM_MENU | wxCLOSE_BOX : 0);
  wxPropertySheetDialog window(parent, wxID_ANY, ToWx(sheet.GetLayout().caption),
                               wxDefaultPosition, wxDefaultSize, style);
  window.CreateButtons(wxOK | wxCANCEL | wxAPPLY | wxHELP);
  wxBookCtrlBase* book = window.GetBookCtrl();
  // Declared before the detach guard so that these objects are destroyed after it has run, and no
  // page is left pointing at a deleted one.
  std::vector<std::unique_ptr<WxDialogControls>> pageControls;
  struct Detach {
    CPropertySheet& s;
    // Runs on every way out, an exception included, so that neither the sheet nor its pages keep a
    // pointer to objects that end with this call.
    ~Detach() {
      for (int i = 0; i < s.GetPageCount(); ++i) s.GetPage(i)->AttachControls(nullptr);
      s.AttachControls(nullptr);
    }
  } detach{sheet};
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    CPropertyPage& page = *sheet.GetPage(i);
    const DialogLayout& layout = page.GetLayout();
    auto* panel = new wxPanel(book, wxID_ANY);
    // The sheet's size is worked out from its pages, whose controls stand at fixed places and
    // would not ask for room themselves.
    panel->SetMinSize(wxSize(layout.clientSize.cx, layout.clientSize.cy));
    for (const ControlDef& controlDef : layout.controls) CreateControl(*panel, controlDef);
    panel->Bind(wxEVT_BUTTON, [&page, &layout](wxCommandEvent& event) {
      // A button that the layout does not name is skipped, so the event goes on to the handlers
      // further up.
      if (layout.Find(event.GetId())) {
        page.OnButton(event.GetId());
      } else {
        event.Skip();
      }
    });
    panel->Bind(wxEVT_CHECKBOX, [&page](wxCommandEvent& event) { page.OnButton(event.GetId()); });
    panel->Bind(wxEVT_TEXT, [&page](wxCommandEvent& event) { page.OnEditChange(event.GetId()); });
    panel->Bind(wxEVT_LISTBOX, [&page](wxCommandEvent& event) { page.OnSelChange(event.GetId()); });
    panel->Bind(wxEVT_CHOICE, [&page](wxCommandEvent& event) { page.OnSelChange(event.GetId()); });
    BindContextHelp(*panel, page);
    book->AddPage(panel, ToWx(layout.caption));
    pageControls.push_back(std::make_unique<WxDialogControls>(*panel, window, layout));
    // Attached while the sheet is being built, so the controls are there before OnInitDialog runs
    // and a page can be initialised.
    page.AttachControls(pageControls.back().get());
  }
  // Must follow the loop, as the size depends on the pages added so far.
  window.LayoutDialog();
  // The sheet's own buttons carry the toolkit's ids; the sheet knows them by its own.
  window.Bind(wxEVT_BUTTON, [&sheet, book](wxCommandEvent& event) {
    // A page that refused its fields on OK or Apply comes to the front.
    struct ShowActive {
      CPropertySheet& s;
      wxBookCtrlBase* b;
      // The destructor runs after the chosen case, once the sheet has settled which page is
      // active.
      ~ShowActive() {
        // ChangeSelection sends no page event, so the sheet is not told again about a page it
        // picked itself. An ended sheet is left as it is.
        if (!s.IsEnded() && s.GetActiveIndex() != b->GetSelection()) b->ChangeSelection(s.GetActiveIndex());
      }
    } showActive{sheet, book};
    switch (event.GetId()) {
      case wxID_OK:
        sheet.OnButton(IDOK);
        break;
      case wxID_CANCEL:
        sheet.OnButton(IDCANCEL);
        break;
      case wxID_APPLY:
        sheet.OnButton(ID_APPLY_NOW);
        break;
      case wxID_HELP:
        sheet.OnButton(ID_HELP);
        break;
      default:
        event.Skip();
    }
  });
  window.Bind(wxEVT_CLOSE_WINDOW, [&sheet](wxCloseEvent& event) {
    // Closing the window counts as Cancel. If the sheet has not ended after that, the close is
    // vetoed where the toolkit permits it.
    sheet.OnButton(IDCANCEL);
    if (!sheet.IsEnded() && event.CanVeto()) event.Veto();
  });
  book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&sheet](wxBookCtrlEvent& event) {
    // The index is negative when no page is selected, which the sheet must not get as a page
    // number.
    if (event.GetSelection() >= 0) sheet.SetActivePage(event.GetSelection());
    event.Skip();
  });
  // The controls object below keeps a reference to this copy, so the copy has to be declared first
  // and live longer.
  DialogLayout buttons = sheet.GetLayout();
  WxDialogControls controls(window, window, buttons);
  sheet.AttachControls(&controls);
  sheet.OnInitDialog();
  // The sheet may start on a page other than the first. This follows OnInitDialog and brings the
  // notebook in line without sending a page event.
  if (sheet.GetPageCount() > 0) book->ChangeSelection(sheet.GetActiveIndex());
  int result = sheet.IsEnded() ? sheet.GetResult() : IDCANCEL;
  // A sheet that ended during its initialisation is not shown at all, and its result stands.
  if (!sheet.IsEnded()) {
    window.ShowModal();
    // The answer is taken from the sheet, not from ShowModal, whose value is just the toolkit's
    // end code.
    result = sheet.GetResult();
  }
  return result;
}

}  // namespace

WxUi::WxUi() = default;
WxUi::~WxUi() = default;

// Translates the button and icon bits into wx styles, shows the box and translates the answer back
// into the ids callers compare with.
int WxUi::MessageBox(const CString& text, const CString& caption, unsigned type) {
  long style = 0;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      style = wxOK | wxCANCEL;
      break;
    case MB_YESNOCANCEL:
      style = wxYES_NO | wxCANCEL;
      break;
    case MB_YESNO:
      style = wxYES_NO;
      break;
    // Unknown button bits give a plain OK box, as they do in ButtonsOf, so the two agree on the
    // default button.
    default:
      style = wxOK;
      break;
  }
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
      style |= wxICON_ERROR;
      break;
    case MB_ICONQUESTION:
      style |= wxICON_QUESTION;
      break;
    case MB_ICONEXCLAMATION:
      style |= wxICON_WARNING;
      break;
    case MB_ICONINFORMATION:
      style |= wxICON_INFORMATION;
      break;
    default:
      style |= wxICON_NONE;
      break;
  }
  // With MB_YESNO and the second button as default this is IDNO, so wxNO_DEFAULT is added. OK and
  // Yes need no flag, as the toolkit takes them by default.
  int defaultId = ButtonsOf(type).defaultId;
  if (defaultId == IDNO) style |= wxNO_DEFAULT;
  if (defaultId == IDCANCEL) style |= wxCANCEL_DEFAULT;
  wxMessageDialog box(TopWindow(), ToWx(text), ToWx(caption), style);
  switch (box.ShowModal()) {
    case wxID_OK:
      return IDOK;
    case wxID_YES:
      return IDYES;
    case wxID_NO:
      return IDNO;
    default:
      // Closing a box without Cancel answers its default button, as Escape would.
      return (style & wxCANCEL) ? IDCANCEL : defaultId;
  }
}

std::optional<CString> WxUi::PromptFile(const FilePrompt& prompt) {
  // Filters may end in extra bars, which the toolkit's wildcard format does not take:
  // "Text|*.txt||" becomes "Text|*.txt". A filter of bars alone ends up empty and falls back to
  // the toolkit's default below.
  std::string filter = prompt.filter.str();
  while (!filter.empty() && filter.back() == '|') filter.pop_back();
  // Opening demands a file that exists, while saving asks before it replaces one.
  long style = prompt.bOpen ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
  wxString title = prompt.title.IsEmpty()
                       ? (prompt.bOpen ? wxString(wxFileSelectorPromptStr) : wxString("Save As"))
                       : ToWx(prompt.title);
  wxFileDialog dialog(
      TopWindow(), title, wxEmptyString, ToWx(prompt.fileName),
      filter.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : ToWx(CString(filter)), style);
  // Cancelling gives no value, which differs from an empty path.
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  CString path = FromWx(dialog.GetPath());
  // Gives -1 when there is no slash, so the search below starts at 0 and covers the whole text.
  int slash = path.ReverseFind('/');
  // The dot is looked for behind the last slash, so one in a folder name doesn't count:
  // "/a.b/report" with ".txt" becomes "/a.b/report.txt". The extension is appended as it stands
  // and must bring its own dot.
  if (!prompt.bOpen && !prompt.defaultExt.IsEmpty() && path.Find('.', slash + 1) < 0) {
    path += prompt.defaultExt;
  }
  return path;
}

int WxUi::RunModal(CDialog& dialog) {
  const DialogLayout& layout = dialog.GetLayout();
  // A dialog without a layout would be an empty modal window that nothing can close.
  if (layout.controls.empty()) {
    MessageBox("This dialog is not available yet.", AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    return IDCANCEL;
  }
  // The dialog's own parent goes first; without one the dialog belongs to the window in front.
  wxWindow* parent = dialog.GetParentWnd() ? dialog.GetParentWnd()->GetWindow() : TopWindow();
  // This follows the check for an empty layout, so a sheet needs controls in its own layout as
  // well.
  if (auto* sheet = dynamic_cast<CPropertySheet*>(&dialog)) return RunSheet(*sheet, parent);
  wxDialog window(parent, wxID_ANY, ToWx(layout.caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  // Sets the inside and not the outer size, because the layout's rectangles are measured from the
  // client area; title bar and borders come on top.
  window.SetClientSize(layout.clientSize.cx, layout.clientSize.cy);
  for (const ControlDef& controlDef : layout.controls) CreateControl(window, controlDef);
  window.SetAffirmativeId(IDOK);
  // Escape then acts as the Cancel button and takes the same way through OnButton.
  window.SetEscapeId(IDCANCEL);
  window.Bind(wxEVT_BUTTON, [&dialog, &layout](wxCommandEvent& event) {
    // Buttons outside the layout keep the toolkit's default handling.
    if (layout.Find(event.GetId())) {
      dialog.OnButton(event.GetId());
    } else {
      event.Skip();
    }
  });
  // A click on a check box or radio button reaches the dialog's command handler of its id.
  window.Bind(wxEVT_CHECKBOX, [&dialog](wxCommandEvent& event) { dialog.OnButton(event.GetId()); });
  window.Bind(wxEVT_RADIOBUTTON, [&dialog](wxCommandEvent& event) { dialog.OnButton(event.GetId()); });
  window.Bind(wxEVT_TEXT, [&dialog](wxCommandEvent& event) { dialog.OnEditChange(event.GetId()); });
  window.Bind(wxEVT_LISTBOX, [&dialog](wxCommandEvent& event) { dialog.OnSelChange(event.GetId()); });
  window.Bind(wxEVT_CHOICE, [&dialog](wxCommandEvent& event) { dialog.OnSelChange(event.GetId()); });
  window.Bind(wxEVT_CLOSE_WINDOW, [&dialog](wxCloseEvent& event) {
    // The dialog may refuse to cancel. It then has not ended, and the veto keeps the window open.
    dialog.OnButton(IDCANCEL);
    if (!dialog.IsEnded() && event.CanVeto()) event.Veto();
  });

  BindContextHelp(window, dialog);
  // Declared before the guard below, so that the dialog lets go of this object before it is
  // destroyed.
  WxDialogControls controls(window, window, layout);
  struct Detach {
    CDialog& d;
    ~Detach() { d.AttachControls(nullptr); }
  } detach{dialog};
  dialog.AttachControls(&controls);
  // Needs the controls attached, since this is where a dialog fills its fields.
  dialog.OnInitDialog();
  // A dialog that ended itself while initialising is not shown, and its result is returned
  // directly.
  if (!dialog.IsEnded()) window.ShowModal();
  return dialog.GetResult();
}

// The settings are made at the first call and kept in the member, so the next call opens with what
// was last accepted. Cancel leaves them unchanged.
bool WxUi::PrintSetup(CWnd* pOwner) {
  if (!m_pPrintSettings) m_pPrintSettings = std::make_unique<wxPageSetupDialogData>();
  wxWindow* owner = pOwner && pOwner->GetWindow() ? pOwner->GetWindow() : TopWindow();
  wxPageSetupDialog dialog(owner, m_pPrintSettings.get());
  if (dialog.ShowModal() != wxID_OK) return false;
  *m_pPrintSettings = dialog.GetPageSetupDialogData();
  return true;
}

// Blocks until the menu closes and returns the chosen command; 0 means nothing was chosen or there
// was no window to show it on.
unsigned WxUi::TrackPopupMenu(const CMenu& menu, CPoint screenPoint, CWnd* pOwner) {
  wxWindow* owner = pOwner && pOwner->GetWindow() ? pOwner->GetWindow() : TopWindow();
  if (!owner) return 0;
  // A popup menu belongs to no menu bar, so it has to be deleted here.
  std::unique_ptr<wxMenu> popup(menu.CreateWxMenu());
  // Update-UI decides, as for the menu bar: a command that nobody handles is disabled. The
  // toolkit asks nobody for a popup menu by itself.
  popup->UpdateUI(owner->GetEventHandler());
  // The toolkit expects the place relative to the owner, while callers give it on the screen.
  wxPoint at = owner->ScreenToClient(wxPoint(screenPoint.x, screenPoint.y));
  int chosen = owner->GetPopupMenuSelectionFromUser(*popup, at);
  // Menu items carry toolkit ids, so the choice is mapped back to the command id the caller knows.
  return chosen == wxID_NONE ? 0 : CommandFromWx(chosen);
}

void WxUi::WinHelp(const CString& helpFile, unsigned command, unsigned long data) {
  // A failed call is reported to the user here and not to the caller, who gets no result.
  if (!winsys::win_help(helpFile.str(), command, data)) {
    CString text;
    text.Format("Cannot open the help file %s.", static_cast<const char*>(helpFile));
    MessageBox(text, AppTitle(), MB_OK | MB_ICONEXCLAMATION);
  }
}

CSize WxUi::ScreenSize() {
  wxSize size = wxGetDisplaySize();
  return {size.x, size.y};
}

// BeginWaitCursor and EndWaitCursor call this just when their count leaves or reaches zero, so
// each begin here is matched by one end however deeply the waits are nested.
void WxUi::ShowWaitCursor(bool bShow) {
  if (bShow) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace classlib
