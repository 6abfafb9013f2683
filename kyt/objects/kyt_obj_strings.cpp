// The object classes' string-table texts; see kyt_obj_strings.h.
#include "kyt_obj_strings.h"

namespace {

// Holds the texts of the object classes as pairs of id and text, handed out whole for registration
// and fetched singly by id. An ampersand marks the access key of a menu item. The New popup of an
// owner folder shows six of these together, with the keys T, V, I, L, M and S, so a changed key
// must stay distinct from the other five. %1 stands for a name that is put in after loading.
// Several ids share the text "Folder", yet each folder kind keeps its own id, so one can be
// reworded alone.
const classlib::StringResource kStrings[] = {
    {kIdsNoLocalHost, "TVX-09301: No local host is found."},
    {kIdsVistrelRoot, "Tarvex7 Vistrel"},
    {kIdsProjectsFolder, "Projects"},
    {kIdsConnectionsFolder, "Database Connections"},
    {kIdsHeadingName, "Name"},
    {kIdsHeadingType, "Type"},
    {kIdsHeadingOwner, "Owner"},
    {kIdsTypeProject, "Project"},
    {kIdsTypeRoot, "Root"},
    {kIdsTypeProjects, "Folder"},
    {kIdsTypeConnections, "Folder"},
    {kIdsTypeRemoteDb, "Database Connection"},
    {kIdsTypeLocalDb, "Local Database"},
    {kIdsTypeTableFolder, "Folder"},
    {kIdsTypeViewFolder, "Folder"},
    {kIdsTypeIndexFolder, "Folder"},
    {kIdsTypeSynonymFolder, "Folder"},
    {kIdsTypeTable, "Table"},
    {kIdsTypeView, "View"},
    {kIdsTypeSynonym, "Synonym"},
    {kIdsTypeDbLink, "Database Link"},
    {kIdsTypeIndex, "Index"},
    {kIdsTypeSnapshot, "Snapshot"},
    {kIdsTypeDbLinkFolder, "Folder"},
    {kIdsTypeSnapshotFolder, "Folder"},
    {kIdsTypeUser, "User"},
    {kIdsTypeRole, "Role"},
    {kIdsTypeUserFolder, "Folder"},
    {kIdsTypeRoleFolder, "Folder"},
    {kIdsTypeOwnerFolder, "Folder"},
    {kIdsMenuNew, "New"},
    {kIdsNewTable, "&Table"},
    {kIdsNewView, "&View"},
    {kIdsNewIndex, "&Index"},
    {kIdsNewDbLink, "Database &Link"},
    {kIdsNewSynonym, "Synony&m"},
    {kIdsNewSnapshot, "&Snapshot"},
    {kIdsNewUser, "&User"},
    {kIdsNewRole, "&Role"},
    {kIdsDumpExtension, "dmp"},
    {kIdsLogExtension, "log"},
    {kIdsPasswordEmpty, "Password can't be empty."},
    {kIdsPasswordMismatch, "Password and confirmed password must be the same."},
    {kIdsDeleteUsers,
     "All the objects in the selected user's schema will also be deleted, are you sure that "
     "you want to delete the user?"},
    {kIdsDeleteRoles, "Are you sure that you want to delete the selected role(s)?"},
    {kIdsDeleteTables, "Are you sure that you want to delete the selected table(s)?"},
    {kIdsDeleteViews, "Are you sure that you want to delete the selected view(s)?"},
    {kIdsDeleteIndexes, "Are you sure that you want to delete the selected index(s)?"},
    {kIdsDeleteSynonyms, "Are you sure that you want to delete the selected synonym(s)?"},
    {kIdsDeleteDbLinks, "Are you sure that you want to delete the selected database link(s)?"},
    {kIdsDeleteSnapshots, "Are you sure that you want to delete the selected snapshot(s)?"},
    {kIdsDeleteProjects,
     "Deleting a project only removes it from the Vistrel and the project still exists in "
     "the file system. Are you sure that you want to delete the selected project(s)?"},
    {kIdsDeleteConnections,
     "Deleting a database connection disconnects the connection, if it is currently "
     "connected, and removes it from the Vistrel. Are you sure that you want to delete the "
     "selected connection(s)?"},
    {kIdsAcceptOneObject, "Can not accept more than one object."},
    {kIdsDeleteOwnerObjects, "Are you sure that you want to delete the selected objects?"},
    {kIdsRefreshPasswordPrompt, "To refresh the snapshot, %1's password needs to be provided."},
    {kIdsNameEmpty, "Name can't be empty."},
    {kIdsLinkNameEmpty, "Link name can't be empty!"},
    {kIdsDatabaseNameEmpty, "Database name can't be empty!"},
    {kIdsSynonymNameEmpty, "Synonym name can't be empty!"},
    {kIdsNotMasterSchema, "%1 is not a master site replication schema object."},
    {kIdsNotMasterObject, "%1 is not a master site replication object."},
    {kIdsSnapshotOwnerMismatch, "The connected user %1 must be the same as the object's owner."},
    {kIdsSnapshotNewUserPrompt,
     "To create a snapshot, a new user %1 needs to be created. Please type in this user's "
     "password."},
    {kIdsSnapshotPasswordPrompt, "To create a shapshot,  %1's password needs to be provided."},
};

}  // namespace

// The span refers to the static array without copying it, so it stays valid for the life of the
// program, and its length follows the rows with no count to maintain.
std::span<const classlib::StringResource> KytObjectStrings() { return kStrings; }

// Returns the text by value, so callers can pass it straight into a menu item, a heading or a
// message box. No substitution takes place here: a text with %1 comes back with the marker still
// in it, and the caller has to replace it before showing it.
CString KytLoadString(unsigned id) {
  CString text;
  // The lookup goes by id alone, which is why the kind table can store ids such as
  // kIdsDeleteTables and leave the loading to the moment the question is asked.
  text.LoadString(id);
  return text;
}
