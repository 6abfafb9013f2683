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

// Bytes as whole K, cut toward zero: "30720K".
CString InK(double bytes) {
  CString text;
  // The cast matches %lld and drops the fraction: 1536 bytes are 1.5 and give "1K", and 1023 bytes
  // give "0K".
  text.Format("%lldK", static_cast<long long>(bytes / 1024));
  return text;
}

}  // namespace

// Built directly on CPropertyPage, without the icon and name header of the CKytPage pages, so it
// sets its own caption and size.
CKytPtsp::CKytPtsp() : CPropertyPage(IDD) {
  classlib::DialogLayout& layout = Layout();
  layout.caption = "Tablespace";
  layout.clientSize = {330, 290};
  layout.Add(ControlKind::Label, classlib::kNoId, "&Tablespace:", {16, 16, 110, 34})
      .Add(ControlKind::List, kIdcTablespaceList, "", {114, 12, 314, 38},
           classlib::kDropDown | classlib::kSorted)
      .Add(ControlKind::Custom, kIdcSpaceChart, "", {16, 50, 314, 190})
      .Add(ControlKind::Custom, kIdcSpaceUsedLegend, "", {16, 204, 30, 218})
      .Add(ControlKind::Label, classlib::kNoId, "Used space:", {38, 202, 140, 220})
      .Add(ControlKind::Label, kIdcSpaceUsed, "", {144, 202, 250, 220}, classlib::kRightAlign)
      .Add(ControlKind::Label, classlib::kNoId, "Bytes", {256, 202, 314, 220})
      .Add(ControlKind::Custom, kIdcSpaceFreeLegend, "", {16, 230, 30, 244}, classlib::kDisabled)
      .Add(ControlKind::Label, classlib::kNoId, "Free space:", {38, 228, 140, 246})
      .Add(ControlKind::Label, kIdcSpaceFree, "", {144, 228, 250, 246}, classlib::kRightAlign)
      .Add(ControlKind::Label, classlib::kNoId, "Bytes", {256, 228, 314, 246})
      .Add(ControlKind::Label, classlib::kNoId, "Capacity:", {38, 254, 140, 272})
      .Add(ControlKind::Label, kIdcSpaceCapacity, "", {144, 254, 250, 272}, classlib::kRightAlign)
      .Add(ControlKind::Label, classlib::kNoId, "Bytes", {256, 254, 314, 272});
}

bool CKytPtsp::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetDlgItemText(kIdcSpaceUsed, m_strUsed);
  Controls().ResetContent(kIdcTablespaceList);
  m_pie.Subclass(Controls().GetCustomWindow(kIdcSpaceChart));
  // The legend squares take their colours from the pie itself, so they match its slices.
  KytSubclassLegend(Controls().GetCustomWindow(kIdcSpaceFreeLegend), m_pie.m_freeColour);
  KytSubclassLegend(Controls().GetCustomWindow(kIdcSpaceUsedLegend), m_pie.m_usedColour);
  // No tablespace is chosen yet, so the figures stay hidden until OnSelChange has values for them.
  ShowFigures(false);
  // The object behind this page is the connection record itself, not an object that belongs to
  // one.
  auto* record = dynamic_cast<CKytOSess*>(m_pObject);
  CKytResultSet rs;
  // If the record is missing or the query fails, the list stays empty and the page still opens.
  if (record && record->RunStatement(rs, SQLID_TABLESPACES) == 0) {
    for (int i = 0; i < rs.GetSize(); ++i) {
      CKytResultRow* row = rs.GetRow(i);
      if (row->GetSize() > 0) Controls().AddString(kIdcTablespaceList, row->GetValue(0)->m_strText);
    }
  }
  return true;
}

void CKytPtsp::ShowFigures(bool bShow) {
  // Covers the three values and the chart; the captions and legend squares stay visible
  // throughout.
  for (int nID : {kIdcSpaceFree, kIdcSpaceUsed, kIdcSpaceCapacity, kIdcSpaceChart})
    Controls().Show(nID, bShow);
}

void CKytPtsp::OnSelChange(int nID) {
  // Notifications from other controls are ignored.
  if (nID != kIdcTablespaceList) return;
  std::vector<int> selected = Controls().GetSelectedItems(kIdcTablespaceList);
  auto* record = dynamic_cast<CKytOSess*>(m_pObject);
  if (selected.empty() || !record) return;
  // The name is read from the list by its index. The list is sorted, so that index says nothing
  // about the row order of the query that filled it.
  CString name = Controls().GetItemText(kIdcTablespaceList, selected.front());
  // Hides the figures of the previous choice while the queries run; they return once all labels
  // are rewritten.
  ShowFigures(false);
  struct Query {
    KytSqlId id;
    CKytPieChart::Which which;
  };
  // One loop serves both halves of the pie: each query is paired with the slice that takes its
  // result.
  for (Query query : {Query{SQLID_TABLESPACE_FREE, CKytPieChart::kFree},
                      Query{SQLID_TABLESPACE_USED, CKytPieChart::kUsed}}) {
    CKytResultSet rs;
    if (record->RunStatement(rs, query.id, {KytSqlArg::Value(name.str())}) != 0) continue;
    for (int i = 0; i < rs.GetSize(); ++i) {
      CKytResultRow* row = rs.GetRow(i);
      if (row->GetSize() > 0) m_pie.SetValue(row->GetValue(0)->m_strText, query.which);
    }
  }
  Controls().Show(kIdcSpaceChart, true);
  // The chart has to be repainted, as its values changed while it was hidden.
  if (CWnd* pie = Controls().GetCustomWindow(kIdcSpaceChart)) pie->Invalidate();
  // Read back from the pie as numbers, so the labels and the slices rest on the same values.
  double free = m_pie.GetValue(CKytPieChart::kFree);
  double used = m_pie.GetValue(CKytPieChart::kUsed);
  m_strFree = InK(free);
  m_strUsed = InK(used);
  // The bytes are added before they are cut to K, so the capacity can be larger than the two shown
  // figures together: 1536 free and 1536 used show as 1K and 1K, with a capacity of 3K.
  m_strCapacity = InK(free + used);
  SetDlgItemText(kIdcSpaceFree, m_strFree);
  SetDlgItemText(kIdcSpaceUsed, m_strUsed);
  SetDlgItemText(kIdcSpaceCapacity, m_strCapacity);
  ShowFigures(true);
}
