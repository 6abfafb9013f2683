// Formats by name and the data source and data object of this process: what is offered, in
// which order, rendered when, and what a receiver reads.
#include "classlib/clipboard.h"

#include <gtest/gtest.h>

#include "classlib/mem_file.h"

namespace {

// A source that renders "View" on request and can be told to fail.
class Source : public COleDataSource {
 public:
  bool OnRenderFileData(CLIPFORMAT format, CFile* pFile) override {
    ++m_nRenders;
    if (m_bFail || format != classlib::RegisterClipboardFormat("View")) return false;
    pFile->Write("V1", 2);
    return true;
  }
  int m_nRenders = 0;
  bool m_bFail = false;
};

TEST(ClipboardFormats, OneIdPerNameForTheRun) {
  CLIPFORMAT table = classlib::RegisterClipboardFormat("Table");
  EXPECT_GE(table, 0xC000u);
  EXPECT_EQ(classlib::RegisterClipboardFormat("Table"), table);
  EXPECT_NE(classlib::RegisterClipboardFormat("table"), table);  // names are exact
  EXPECT_NE(classlib::RegisterClipboardFormat("Wendle Tarvex7"), table);
  EXPECT_EQ(classlib::GetClipboardFormatName(table), "Table");
  EXPECT_EQ(classlib::RegisterClipboardFormat(""), 0u);
  EXPECT_EQ(classlib::GetClipboardFormatName(0xBFFF), "");
  EXPECT_EQ(classlib::GetClipboardFormatName(0xFFFF), "");
}

TEST(DataSource, CachedAndDelayedFormatsInOfferOrder) {
  CLIPFORMAT table = classlib::RegisterClipboardFormat("Table");
  CLIPFORMAT view = classlib::RegisterClipboardFormat("View");
  CLIPFORMAT other = classlib::RegisterClipboardFormat("Role");
  Source source;
  source.DelayRenderFileData(view);
  source.CacheData(table, {1, 2, 3});
  EXPECT_EQ(source.GetFormats(), (std::vector<CLIPFORMAT>{view, table}));
  EXPECT_EQ(source.m_nRenders, 0);  // nothing rendered until asked

  COleDataObject data;
  data.Attach(&source);
  EXPECT_TRUE(data.IsDataAvailable(table));
  EXPECT_FALSE(data.IsDataAvailable(other));
  EXPECT_EQ(data.GetData(table), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(data.GetData(view), (std::vector<uint8_t>{'V', '1'}));
  EXPECT_EQ(source.m_nRenders, 1);
  EXPECT_FALSE(data.GetData(other));
  std::unique_ptr<CFile> file = data.GetFileData(table);
  ASSERT_TRUE(file);
  uint8_t bytes[4] = {};
  EXPECT_EQ(file->Read(bytes, 4), 3u);
  EXPECT_EQ(bytes[2], 3);

  source.m_bFail = true;  // a render that fails gives no data
  EXPECT_FALSE(data.GetData(view));

  source.CacheData(view, {9});  // offered again: replaces, moves to the end
  EXPECT_EQ(source.GetFormats(), (std::vector<CLIPFORMAT>{table, view}));
  EXPECT_EQ(data.GetData(view), (std::vector<uint8_t>{9}));
  source.Empty();
  EXPECT_TRUE(data.GetFormats().empty());
}

TEST(DataObject, GivenDataAndRelease) {
  CLIPFORMAT table = classlib::RegisterClipboardFormat("Table");
  COleDataObject data;
  data.AttachData({table}, {});  // a foreign drag before its drop: the format, no bytes yet
  EXPECT_TRUE(data.IsDataAvailable(table));
  EXPECT_FALSE(data.GetData(table));
  EXPECT_EQ(data.GetFileData(table), nullptr);
  data.Release();
  EXPECT_FALSE(data.IsDataAvailable(table));
}

}  // namespace
