// The string table, menus and accelerators of the program.
#include "kyt_resources.h"

#include "classlib/app.h"
#include "classlib/docview.h"
#include "classlib/frame.h"
#include "classlib/menu.h"
#include "classlib/string_table.h"
#include "kyt_creation_strings.h"
#include "kyt_doc_m.h"
#include "kyt_frm_g.h"
#include "kyt_obj.h"
#include "kyt_table_design_strings.h"
#include "kyt_tvw_m.h"

namespace {

// Command prompts are "status bar text\ntool tip".
const classlib::StringResource kStrings[] = {
    {kIdrMainFrame, "Tarvex7 Vistrel"},
    {kIdrProjectType, "\nProject\nProject\nProject Files (*.zpj)\n.zpj\nKyt.Project\nKYT Project"},
    {kIdsVistrelTitle, "Vistrel"},
    {kIdsContentsOf, "Contents of '%1'"},
    {kIdsCreateProject, "Create Project"},
    {kIdsLocalDatabase, "Local Database"},
    {kIdsConnectionExists, "This connection name already exists. Please pick a new name."},
    {kIdsQueryRowLimit, "This Beta release only support query up to 1000 rows."},
    {kIdsNewProject, "&Project"},
    {kIdsNewConnection, "Database &Connection"},
    {kIdsConnected, "Connected"},
    {kIdsNotConnected, "Not Connected"},
    {kIdNewProject, "Create a new project\nNew Project"},
    {kIdNewConnection, "Create a new database connection\nNew Connection"},
    {ID_FILE_OPEN, "Open an existing project\nOpen"},
    {kIdShowVistrel, "Show the Vistrel window\nShow Vistrel window"},
    {kIdEditCut, "Cut the selection and put it on the Clipboard\nCut"},
    {kIdEditCopy, "Copy the selection and put it on the Clipboard\nCopy"},
    {kIdEditPaste, "Insert Clipboard contents\nPaste"},
    {kIdEditDelete, "Delete the selection\nDelete"},
    {kIdProperties, "Show the properties of the selection\nProperties"},
    {kIdFilePrint, "Print the active document\nPrint"},
    {kIdLargeIcons, "Display items by using large icons\nLarge Icons"},
    {kIdSmallIcons, "Display items by using small icons\nSmall Icons"},
    {kIdList, "Display items in a list\nList"},
    {kIdDetails, "Display information about each item\nDetails"},
    {kIdNewTable, "Create a new table\nNew Table"},
    {kIdNewViewObject, "Create a new view\nNew View"},
    {kIdNewIndexObject, "Create a new index\nNew Index"},
    {kIdNewSynonymObject, "Create a new synonym\nNew Synonym"},
    {kIdNewDbLinkObject, "Create a new database link\nNew Database Link"},
    {kIdNewSnapshotObject, "Create a new snapshot\nNew Snapshot"},
    {kIdNewUserObject, "Create a new user\nNew User"},
    {kIdNewRoleObject, "Create a new role\nNew Role"},
    {kIdHelpTopics, "List the help topics\nHelp Topics"},
    {kIdCustomerSupport, "Show customer support information\nCustomer Support"},
    {kIdAppAbout, "Display program information and version\nAbout"},
    {ID_APP_EXIT, "Quit the application\nExit"},
};

// Builds the File menu for all three menu bars; the two flags choose the variant. (false, false)
// gives the bar without child windows, (true, true) the project windows' and (true, false) the
// Vistrel window's. New, Open, the recent file entry and Exit are in each variant, since they need
// no open child window. The menus are returned by value and nested by the caller with Popup.
CMenu FileMenu(bool bWithDocument, bool bWithPrint) {
  CMenu newMenu;
  newMenu.Item(kIdNewProject, "&Project").Item(kIdNewConnection, "Database &Connection");
  CMenu file;
  file.Popup("&New", newMenu).Item(ID_FILE_OPEN, "&Open...\tCtrl+O");
  // Close and Properties act on an open child window or its selection, so the bar used without one
  // leaves them out.
  if (bWithDocument) file.Item(ID_FILE_CLOSE, "&Close").Item(kIdProperties, "P&roperties");
  if (bWithPrint) {
    file.Separator()
        .Item(kIdFilePrint, "&Print...\tCtrl+P")
        .Item(kIdFilePrintPreview, "Print Pre&view")
        .Item(ID_FILE_PRINT_SETUP, "P&rint Setup...");
  }
  // The separators on both sides keep the recent file entry a group of its own, whether or not the
  // print group stands above it.
  file.Separator().Item(ID_FILE_MRU_FIRST, "Recent File").Separator().Item(ID_APP_EXIT, "E&xit");
  return file;
}

// Builds the View menu. The main window and bar items are in all three menu bars, while the four
// display modes are added just for the bar that asks for them, the project windows'. Items with a
// check mark go through AppendMenu because they need flags beside the number and text that Item
// takes.
CMenu ViewMenu(bool bWithListStyles) {
  CMenu view;
  // The bars and the display modes show their state as a check mark.
  view.Item(kIdShowVistrel, "&Main Window");
  view.AppendMenu(MF_STRING | MF_CHECKED, ID_VIEW_TOOLBAR, "&Toolbar");
  view.AppendMenu(MF_STRING | MF_CHECKED, ID_VIEW_STATUS_BAR, "&Status Bar");
  if (bWithListStyles) {
    view.Separator();
    // All four display modes carry MF_CHECKED although a list shows one mode at a time, so the
    // flag does not tell which mode is current.
    view.AppendMenu(MF_STRING | MF_CHECKED, kIdLargeIcons, "Lar&ge Icons");
    view.AppendMenu(MF_STRING | MF_CHECKED, kIdSmallIcons, "S&mall Icons");
    view.AppendMenu(MF_STRING | MF_CHECKED, kIdList, "&List");
    view.AppendMenu(MF_STRING | MF_CHECKED, kIdDetails, "&Details");
  }
  return view;
}

// The same Help menu ends all three bars, so a change here shows whether or not a child window is
// open.
CMenu HelpMenu() {
  CMenu help;
  help.Item(kIdHelpTopics, "&Help Topics")
      .Item(ID_HELP_USING, "&Using Help")
      .Item(kIdCustomerSupport, "&Customer Support")
      .Separator()
      .Item(kIdAppAbout, "&About Tarvex7 Vistrel...");
  return help;
}

// Used by the child window bars alone. The part of a text after the tab is just a label: the key
// itself works through the accelerator table registered in KytRegisterResources, so a shortcut
// must be changed in both places.
CMenu EditMenu() {
  CMenu edit;
  edit.Item(kIdEditCut, "Cu&t\tCtrl+X")
      .Item(kIdEditCopy, "&Copy\tCtrl+C")
      .Item(kIdEditPaste, "&Paste\tCtrl+V")
      .Item(kIdEditDelete, "&Delete\tDel");
  return edit;
}

// Used by the child window bars alone, as its commands arrange child windows. The one Tile item
// sends the horizontal tiling command.
CMenu WindowMenu() {
  CMenu window;
  window.Item(ID_WINDOW_CASCADE, "&Cascade")
      .Item(ID_WINDOW_TILE_HORZ, "&Tile")
      .Item(ID_WINDOW_ARRANGE, "&Arrange Icons");
  return window;
}

// Menu 129 (bWithList) and 131: a child window is open.
CMenu ChildMenu(bool bProject) {
  CMenu bar;
  // bProject switches two things at once: the print group in File and the display modes in View.
  // The Vistrel window's bar therefore has neither, but still gets Close and Properties, because
  // the first argument is true for both.
  bar.Popup("&File", FileMenu(true, bProject))
      .Popup("&Edit", EditMenu())
      .Popup("&View", ViewMenu(bProject))
      .Popup("&Window", WindowMenu())
      .Popup("&Help", HelpMenu());
  return bar;
}

}  // namespace

// Fills the class library's registries before windows load anything from them by number. The
// string tables share one range of numbers, so a new string must avoid those of the other tables:
// 61499 here is followed by the table designer's 61500, and the designer's 61568 by 61569 here.
void KytRegisterResources() {
  KytRegisterObjects();
  KytRegisterTableDesignStrings();
  KytRegisterCreationStrings();
  classlib::RegisterStringTable(kStrings);

  // Without a child window there is nothing to edit or arrange, so this bar has no Edit and no
  // Window menu.
  CMenu main;
  main.Popup("&File", FileMenu(false, false))
      .Popup("&View", ViewMenu(false))
      .Popup("&Help", HelpMenu());
  classlib::RegisterMenu(kIdrMainFrame, main);
  classlib::RegisterMenu(kIdrProjectType, ChildMenu(true));
  classlib::RegisterMenu(kIdrVistrelType, ChildMenu(false));

  // One table, under the main frame's number, serves the child windows too; none is registered for
  // 129 or 131. Cut, copy and paste each have a second key pair, such as Ctrl+Insert for copy. The
  // function key codes are consecutive, so VK_F1 + 5 is F6, alone for the next pane and with Shift
  // for the previous one.
  classlib::RegisterAccelerators(kIdrMainFrame, {
                                                    {FCONTROL, 'C', kIdEditCopy},
                                                    {FCONTROL, VK_INSERT, kIdEditCopy},
                                                    {FCONTROL, 'N', ID_FILE_NEW},
                                                    {FCONTROL, 'O', ID_FILE_OPEN},
                                                    {FCONTROL, 'P', kIdFilePrint},
                                                    {FCONTROL, 'S', ID_FILE_SAVE},
                                                    {FCONTROL, 'V', kIdEditPaste},
                                                    {FSHIFT, VK_INSERT, kIdEditPaste},
                                                    {FCONTROL, 'X', kIdEditCut},
                                                    {FSHIFT, VK_DELETE, kIdEditCut},
                                                    {0, VK_DELETE, kIdEditDelete},
                                                    {FALT, VK_BACK, kIdEditUndo},
                                                    {FCONTROL, 'Z', kIdEditUndo},
                                                    {0, VK_F1, kIdHelpIndex},
                                                    {FSHIFT, VK_F1, kIdContextHelp},
                                                    {0, VK_F1 + 5, kIdNextPane},
                                                    {FSHIFT, VK_F1 + 5, kIdPreviousPane},
                                                });
}
