// The exporter of views (statement 6).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "ddlquote.h"
#include "dumpfile.h"
#include "exualc.h"
#include "exuinc.h"
#include "exucgn.h"
#include "exucur.h"
#include "exuenv.h"
#include "exulists.h"
#include "exulng.h"
#include "exulst.h"
#include "exuqry.h"
#include "exusel.h"
#include "exusts.h"
#include "exutbd.h"
#include "morvo.h"
#include "tvx72_upi.h"

namespace {

// Place of vtext in the select list of statement 6, counted from 1; it must match the fourth entry
// of defs in exuevw.
constexpr int kTextPosition = 4;
constexpr unsigned kLongSize = 65525;  // the text buffer holds this much and a NUL
constexpr int kCommentSize = 2001;

struct Freer {
  void operator()(char* block) const { morvo_free(block, __FILE__, __LINE__); }
};

// Works on the row the cursor stands on, and the next fetch overwrites its buffers, so it must
// finish first. When exugcd returns false, it leaves before anything of the view is written.
void write_view(int cursor, exutbd& view, char* text, short text_ind, uint32_t vlen,
                const char* vcname) {
  if (!exugcd(view, EXU_VIEW)) return;
  const std::size_t kept = std::min<std::size_t>(vlen, kLongSize);
  // With a vlen of 70000, kept is 65525, the last index of the kLongSize + 1 byte buffer, so the
  // NUL still fits.
  text[kept] = '\0';
  TranslateNulls(text, kept);

  exuinb(view.townerid, view.towner, view.tname, "VIEW", EXU_CODE_VIEW);
  exucgn(view.towner);
  exuput("\nCREATE VIEW \"%s\" ", exu_quote_name(view.tname).c_str());
  if (!view.coldta.empty()) {
    exuput("(");
    // Only the first name goes without a comma: columns A and B give ("A","B").
    const char* format = "\"%s\"";
    for (const exucld& c : view.coldta) {
      exuput(format, exu_quote_name(c.colnam).c_str());
      format = ",\"%s\"";
    }
    exuput(") ");
  }
  exuput("AS \n");
  exulng(cursor, TVX72_TYPE_LONG, kTextPosition, text_ind, text, kLongSize, vlen);
  if (vcname != nullptr) {
    const std::string quoted = exu_quote_name(vcname);
    // The 14 counts two blanks, the word CONSTRAINT and the two quotes around the name, so V_CK
    // gives 18. The size is taken after quoting, since a doubled quote lengthens what is written.
    exuwrl(static_cast<long>(quoted.size() + 14));
    exuput(" CONSTRAINT \"%s\"", quoted.c_str());
  } else {
    exuwrl(0);
  }
  if (exuenv.dogrants) exuego(view, exuenv.mode == 0);  // never in the library
  exugcm(view);
  exugau(view, EXU_VIEW, 0);
  exufcd(view.coldta);
}

}  // namespace

void ExportViews(const object_list* list) {
  if (list != nullptr) exuevw({EXU_S_VIEWS, false, 0, list});
}

void exuevw(const exusel& sel) {
  // The owning pointer frees the buffer also when a fatal report leaves by exception.
  std::unique_ptr<char, Freer> text(static_cast<char*>(exualc(kLongSize + 1)));
  std::memset(text.get(), 0, kLongSize + 1);
  int32_t vobjid = 0, vlen = 0, vownerid = 0;
  char vname[EXU_NAMESZ], vowner[EXU_NAMESZ], vaudit[33], vcomment[kCommentSize];
  char vcname[EXU_NAMESZ];
  short text_ind = 0, audit_ind = 0, comment_ind = 0, cname_ind = 0;
  unsigned short text_len = 0;
  const uaddef defs[] = {exu_int(&vobjid),
                         exu_text(vname, sizeof vname),
                         exu_int(&vlen),
                         exu_long(text.get(), kLongSize, &text_ind, &text_len),
                         exu_text(vowner, sizeof vowner),
                         exu_int(&vownerid),
                         exu_text(vaudit, sizeof vaudit, &audit_ind),
                         exu_text(vcomment, sizeof vcomment, &comment_ind),
                         exu_text(vcname, sizeof vcname, &cname_ind)};
  const int cursor = exu_run_sel(sel, defs, std::size(defs));
  while (exu_fetch(cursor)) {
    const std::string object = std::string(vowner) + "." + vname;
    if (!exu_selected(sel, object.c_str())) continue;
    if (const int item = exu_cut_item(cursor)) {
      exu_report_cut(object.c_str(), item);
      continue;
    }
    exutbd view;
    view.tobjid = static_cast<uint32_t>(vobjid);
    std::memcpy(view.tname, vname, sizeof vname);
    std::memcpy(view.towner, vowner, sizeof vowner);
    view.townerid = static_cast<uint32_t>(vownerid);
    // An indicator of -1 marks a null; the field then keeps the empty default of the fresh record.
    if (audit_ind != -1) std::memcpy(view.tabaudt, vaudit, sizeof vaudit);
    if (comment_ind != -1) view.tabcmnt = vcomment;
    write_view(cursor, view, text.get(), text_ind, static_cast<uint32_t>(vlen),
               cname_ind == -1 || vcname[0] == '\0' ? nullptr : vcname);
  }
  // Released only after the last row: an idle cursor may be handed to another statement, and
  // write_view runs others between fetches.
  exumcf(sel.sno);
}
