// The full creation and option dialogs that the window layer makes for the object model's
// data classes (kyt_window_layer.h).
#ifndef KYT_CREATION_DLGS_H
#define KYT_CREATION_DLGS_H

class CKytUiLayer;

// Registers with `layer` Create Index, Create View, Create Synonym, Create User, Create Role,
// the password prompt, Create Database Link, Create Snapshot and Paste Table As.
void KytRegisterCreationDialogs(CKytUiLayer& layer);

#endif
