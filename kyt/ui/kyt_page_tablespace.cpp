// The Tablespace page of the local database; see kyt_pages.h.
#include "kyt_pages.h"

#include <string>
#include <vector>

#include "classlib/window.h"
#include "kyt_osess.h"
#include "kyt_result_set.h"
#include "kyt_sql_quote.h"

using classlib::ControlKind;

namespace {

constexpr int kIdcTablespaces = 1020;
constexpr int kIdcPie = 1021;
constexpr int kIdcFreeLegend = 1022;
constexpr int kIdcUsedLegend = 1023;
constexpr int kIdcFree = 1024;
constexpr int kIdcCapacity = 1025;
constexpr int kIdcUsed = 1026;

// Bytes as whole K, cut toward zero: "30720K".
CString InK(double bytes) {
  CString text;
  text.Format("%lldK", static_cast<long long>(bytes / 1024));
  return text;
}

}  // namespace

CKytPtsp::CKytPtsp() : CPropertyPage(150) {
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Tablespace";
  layout.clientSize = {330, 290};
  layout.Add(ControlKind::Label, classlib::kNoId, "&Tablespace:", {16, 16, 110, 34})
      .Add(ControlKind::List, kIdcTablespaces, "", {114, 12, 314, 38},
           classlib::kDropDown | classlib::kSorted)
      .Add(ControlKind::Custom, kIdcPie, "", {16, 50, 314, 190})
      .Add(ControlKind::Custom, kIdcUsedLegend, "", {16, 204, 30, 218})
      .Add(ControlKind::Label, classlib::kNoId, "Used space:", {38, 202, 140, 220})
      .Add(ControlKind::Label, kIdcUsed, "", {144, 202, 250, 220}, classlib::kRightAlign)
      .Add(ControlKind::Label, classlib::kNoId, "Bytes", {256, 202, 314, 220})
      .Add(ControlKind::Custom, kIdcFreeLegend, "", {16, 230, 30, 244}, classlib::kDisabled)
      .Add(ControlKind::Label, classlib::kNoId, "Free space:", {38, 228, 140, 246})
      .Add(ControlKind::Label, kIdcFree, "", {144, 228, 250, 246}, classlib::kRightAlign)
      .Add(ControlKind::Label, classlib::kNoId, "Bytes", {256, 228, 314, 246})
      .Add(ControlKind::Label, classlib::kNoId, "Capacity:", {38, 254, 140, 272})
      .Add(ControlKind::Label, kIdcCapacity, "", {144, 254, 250, 272}, classlib::kRightAlign)
      .Add(ControlKind::Label, classlib::kNoId, "Bytes", {256, 254, 314, 272});
}

bool CKytPtsp::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetDlgItemText(kIdcUsed, m_strUsed);
  Controls().ResetContent(kIdcTablespaces);
  m_pie.Subclass(Controls().GetCustomWindow(kIdcPie));
  KytSubclassLegend(Controls().GetCustomWindow(kIdcFreeLegend), m_pie.m_freeColour);
  KytSubclassLegend(Controls().GetCustomWindow(kIdcUsedLegend), m_pie.m_usedColour);
  ShowFigures(false);
  auto* record = dynamic_cast<CKytOSess*>(m_pObject);
  CKytResultSet rs;
  if (record && record->RunStatement(rs, SQLID_TABLESPACES) == 0) {
    for (int i = 0; i < rs.GetSize(); ++i) {
      CKytResultRow* row = rs.GetRow(i);
      if (row->GetSize() > 0) Controls().AddString(kIdcTablespaces, row->GetValue(0)->m_strText);
    }
  }
  return true;
}

void CKytPtsp::ShowFigures(bool bShow) {
  for (int nID : {kIdcFree, kIdcUsed, kIdcCapacity, kIdcPie}) Controls().Show(nID, bShow);
}

void CKytPtsp::OnSelChange(int nID) {
  if (nID != kIdcTablespaces) return;
  std::vector<int> selected = Controls().GetSelectedItems(kIdcTablespaces);
  auto* record = dynamic_cast<CKytOSess*>(m_pObject);
  if (selected.empty() || !record) return;
  CString name = Controls().GetItemText(kIdcTablespaces, selected.front());
  ShowFigures(false);
  struct Query {
    KytSqlId id;
    CKytPieChart::Which which;
  };
  for (Query query : {Query{SQLID_TABLESPACE_FREE, CKytPieChart::kFree},
                      Query{SQLID_TABLESPACE_USED, CKytPieChart::kUsed}}) {
    CKytResultSet rs;
    if (record->RunStatement(rs, query.id, {KytSqlArg::Value(name.str())}) != 0) continue;
    for (int i = 0; i < rs.GetSize(); ++i) {
      CKytResultRow* row = rs.GetRow(i);
      if (row->GetSize() > 0) m_pie.SetValue(row->GetValue(0)->m_strText, query.which);
    }
  }
  Controls().Show(kIdcPie, true);
  if (CWnd* pie = Controls().GetCustomWindow(kIdcPie)) pie->Invalidate();
  double free = m_pie.GetValue(CKytPieChart::kFree);
  double used = m_pie.GetValue(CKytPieChart::kUsed);
  m_strFree = InK(free);
  m_strUsed = InK(used);
  m_strCapacity = InK(free + used);
  SetDlgItemText(kIdcFree, m_strFree);
  SetDlgItemText(kIdcUsed, m_strUsed);
  SetDlgItemText(kIdcCapacity, m_strCapacity);
  ShowFigures(true);
}
