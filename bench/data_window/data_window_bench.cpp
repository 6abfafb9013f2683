// Opening the data-browsing window on a table of 1,000 rows and 12 columns, as Open does it
// (row count, columns, rows, the grid filled and painted, the window closed again), against
// the raw query's fetch of the same rows through the connection record. Runs under Xvfb:
//   xvfb-run -a build/release/bench/data_window/data_window_bench
// Prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdio>
#include <string>

#include "classlib/frame.h"
#include "classlib/wx_ui.h"
#include "dtbl/dtbl_grid.h"
#include "kyt_frm_g.h"
#include "kyt_objc.h"
#include "kyt_osess.h"
#include "kyt_resources.h"
#include "kyt_result_set.h"
#include "ratio_reporter.h"
#include "temp_database.h"
#include "tvx_engine.h"
#include "winsys/env.h"

namespace {

// AddOrchardRows gets this count from three digits of ten values each, 10 * 10 * 10, and both
// benchmarks fail their run when they see another number. A new value here therefore needs a new
// insert there.
constexpr int kRows = 1000;
constexpr const char* kRowQuery = "select * from BENCH.ORCHARD_ROWS";

// Built on the first call, which main makes inside BuildOrReport so that an exception from the
// constructor becomes a message. As a static it lasts until the program exits, and its destructor
// then removes the directory.
const bench::TempDatabase& TheDatabase() {
  static const bench::TempDatabase database("data_window", tvx::engine::PasswordHashCost::kMinimum);
  return database;
}

// The user BENCH with the table of kRows rows that the window opens.
void AddOrchardRows(const bench::TempDatabase& database) {
  auto session = database.LogOnSystem();
  std::string script = "CREATE USER bench IDENTIFIED BY ";
  script += bench::kOwnerPassword;
  script +=
      ";\n"
      "CREATE TABLE bench.digits (d NUMBER(1));\n"
      "CREATE TABLE bench.orchard_rows (tree_id NUMBER(6), variety VARCHAR2(30), "
      "planted DATE, height NUMBER(5,2), grade CHAR(1), yield NUMBER(8), row_no NUMBER(4), "
      "picker VARCHAR2(20), weight NUMBER(8,3), notes VARCHAR2(60), tag RAW(4), "
      "checked VARCHAR2(3));\n";
  for (int d = 0; d < 10; ++d)
    script += "INSERT INTO bench.digits VALUES (" + std::to_string(d) + ");\n";
  // The digits table joined with itself twice gives tree_id 0 to 999 once each: a.d = 4, b.d = 0
  // and c.d = 7 give tree 407 with yield 124 and row_no 0. The tag column stays null in every row.
  script +=
      "INSERT INTO bench.orchard_rows SELECT a.d * 100 + b.d * 10 + c.d, 'Bramley', "
      "TO_DATE('1995-09-20', 'YYYY-MM-DD'), 6.25, 'A', 120 + a.d, b.d, 'PICKER', 310.5, "
      "'Planted by the north wall', NULL, 'YES' FROM bench.digits a, bench.digits b, "
      "bench.digits c;\n";
  tvx::engine::RunScript(*session, script);
  session->Commit();
}

// One connection record serves both benchmarks, so the window and the raw query read through the
// same log-on details. The database must have been built before the first call, as its directory
// is the connect string.
CKytOSessL& Record() {
  static CKytOSessL record = [] {
    CKytOSessL r;
    r.m_strUser = "SYSTEM";
    r.m_strPassword = bench::kSystemPassword;
    r.m_strDatabase = TheDatabase().directory();
    return r;
  }();
  return record;
}

// Handles what the toolkit has queued: events, idle work and paints.
void Pump() {
  // Handling an event can queue further events or idle work, so one pass may leave some behind. A
  // fixed five rounds also ends when something keeps asking for idle time.
  for (int round = 0; round < 5; ++round) {
    wxTheApp->ProcessPendingEvents();
    // The active loop is the one that main activates. Dispatch is called only while something is
    // pending, since it would otherwise wait for an event.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
      while (loop->Pending()) loop->Dispatch();
    }
    wxTheApp->ProcessIdle();
  }
}

// Parent of each data window. It is null until main has built the database, and is set before the
// benchmarks run.
CMDIFrameWnd* g_main = nullptr;

void BM_OpenDataWindow(benchmark::State& state) {
  CKytOCTable table("ORCHARD_ROWS", "BENCH", &Record());
  int rows = 0;
  for (auto _ : state) {
    auto* frame = new CKytFrmG;
    // No delete follows DestroyWindow below, so the frame has to free itself. Only the path where
    // Create fails deletes it by hand.
    frame->m_bAutoDelete = true;
    if (!frame->Create(table, kKytDataWindowStyle, CRect{}, g_main)) {
      delete frame;
      state.SkipWithError("the window did not open");
      break;
    }
    // The cast gives null when the window is not a dtbl::Grid. The row count is then 0, and the
    // check after the loop turns that into an error instead of a misleading time.
    auto* grid = dynamic_cast<dtbl::Grid*>(frame->m_grid.GetWindow());
    rows = grid ? grid->GetNumberRows() : 0;
    if (grid) grid->Update();  // painted
    Pump();
    frame->DestroyWindow();
    // Work put off by closing the window is done here, so that it counts for this iteration and
    // does not slow the next.
    Pump();
  }
  state.counters["rows"] = rows;
  // An errored run is left out by RatioReporter, so main then prints "ratio: not measured" rather
  // than a figure for a partly filled grid.
  if (rows != kRows) state.SkipWithError("the grid does not hold every row");
}

void BM_RawRowFetch(benchmark::State& state) {
  int rows = 0;
  for (auto _ : state) {
    CKytResultSet rs;
    // The query text goes in as a clause of the SQLID_TEXT statement, and any result other than 0
    // counts as failure. The result set is local to the iteration, so its release is timed too.
    if (Record().RunStatement(rs, SQLID_TEXT, {KytSqlArg::Clause(kRowQuery)}) != 0) {
      state.SkipWithError("the query failed");
      break;
    }
    rows = rs.GetSize();
    benchmark::DoNotOptimize(rs);
  }
  state.counters["rows"] = rows;
  if (rows != kRows) state.SkipWithError("rows missing");
}

BENCHMARK(BM_OpenDataWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRowFetch)->Unit(benchmark::kMillisecond);

// OnInit opens no window and skips the base version, which would parse the command line; main
// creates the frame itself once the database exists.
class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  // Benchmark takes its own flags out of argv first, so the toolkit does not see them. Whatever is
  // left over stops the program.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // This has to be in the environment before wxEntryStart brings up the toolkit, which reads it to
  // decide on the accessibility bridge. A value set by the caller is kept.
  if (!winsys::env_get("NO_AT_BRIDGE")) winsys::env_set("NO_AT_BRIDGE", "1");
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  wxTheApp->SetExitOnFrameDelete(false);
  int result = 0;
  {
    // The loop, its activator and the installed UI live in an inner block so that they are
    // destroyed before wxEntryCleanup takes the toolkit down.
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    classlib::WxUi ui;
    classlib::ScopedUi installed(ui);
    KytRegisterResources();
    dtbl::LoadKit();
    std::printf("building a database with %d rows of 12 columns...\n", kRows);
    std::fflush(stdout);
    if (!bench::BuildOrReport([] { AddOrchardRows(TheDatabase()); })) result = 1;
    if (result == 0) {
      g_main = new CMDIFrameWnd;
      g_main->LoadFrame(kIdrMainFrame);
      g_main->ShowWindow(true);
      Pump();
      bench::RatioReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      reporter.PrintFunctionRatio("data window open / raw row fetch", "BM_OpenDataWindow",
                                  "BM_RawRowFetch");
      // The connection is closed while the database's directory still exists; that directory goes
      // only when the statics are destroyed.
      Record().Disconnect();
      g_main->DestroyWindow();
      delete g_main;
      Pump();
    }
  }
  benchmark::Shutdown();
  wxEntryCleanup();
  return result;
}
