// The list of entity kinds against the index: every kind the host can send
// is kept by a store of the list, survives a re-emission read back, and is
// dumped under its name. A kind left out of the list breaks the sums here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EntityKinds.h"
#include "JsonDump.h"
#include "JwwGaibu.h"

namespace tarvik {
namespace {

// One entity of each of the fifteen kinds.
constexpr std::u16string_view kEveryKind =
    u"lg0\r\nly1\r\nlc1\r\nlt1\r\n"
    u"0 0 100 0\r\n"
    u"ci 50 50 20\r\n"
    u"ci 50 50 30 0 270 1 0\r\n"
    u"ch 0 -10 10 0 \"text\r\n"
    u"pt 10 10\r\n"
    u"pt 20 20 1 0 1\r\n"
    u"msg\r\n0 -20 100 -20\r\ncs 40 -19 10 0 \"100\r\n"
    u"BL 5 5 block\r\n"
    u"lc10 255\r\n"
    u"sl 0 -30 10 -30\r\n"
    u"sl 0 -40 10 -40 5 -35\r\n"
    u"sl 20 -40 30 -40 30 -30 20 -30\r\n"
    u"sc 70 -40 5 1 0 0 90 5\r\n"
    u"se 85 -40 5 0.5 30 0 90 0\r\n"
    u"so 70 -60 5 1 0 0 90 2\r\n"
    u"sg 85 -60 5 1 0 0 90 2\r\n";

// The kinds the index of `g` holds, after checking that the index and the
// stores agree: as many entries as records, each pointing into its store.
std::set<Integer> IndexedKinds(const TJGdata& g) {
    Integer records = 0;
    ForEachStore([&](auto store) { records += store.CountOf(g); });
    EXPECT_EQ(records, g.EntN);
    std::set<Integer> kinds;
    for (Integer i = 0; i < g.EntN; ++i) {
        const TJwwEntNo& e = g.EntNo[i];
        const bool listed = VisitStore(e.yn, [&](auto store) {
            EXPECT_GE(e.no, 0);
            EXPECT_LT(e.no, store.CountOf(g));
        });
        EXPECT_TRUE(listed) << "kind " << e.yn;
        kinds.insert(e.yn);
    }
    return kinds;
}

std::set<Integer> AllCodes(Integer from, Integer to, Integer except = 0) {
    std::set<Integer> codes;
    for (Integer k = from; k <= to; ++k) {
        if (k != except) codes.insert(k);
    }
    return codes;
}

TEST(EntityKinds, EveryKindIsKeptReemittedAndDumped) {
    TJGdata read;
    read.ReadTempText(kEveryKind);
    EXPECT_EQ(IndexedKinds(read), AllCodes(kEntLine, kEntSldG));

    // Block insertions are not written back; every other kind is.
    read.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    TJGdata back;
    back.ReadTempBytes(read.EncodeTempFile());
    EXPECT_EQ(IndexedKinds(back), AllCodes(kEntLine, kEntSldG, kEntBlk));

    const std::string dump = DumpJson(read);
    ForEachStore([&](auto store) {
        const std::string key = "\"" + std::string(store.kName) + "\":[{";
        EXPECT_NE(dump.find(key), std::string::npos) << store.kName;
    });

    read.DataInit();
    EXPECT_EQ(read.EntN, 0);
    ForEachStore([&](auto store) {
        EXPECT_EQ(store.CountOf(read), 0) << store.kName;
        EXPECT_TRUE(store.ArrayOf(read).empty()) << store.kName;
    });
}

TEST(EntityKinds, CopyEntAttrCopiesTheWholeBlock) {
    const TJwwEntAttr from{7, 3, 4, 5, 6, 8, 9};
    TJwwEntAttr to;
    TJGdata::CopyEntAttr(to, from);
    EXPECT_EQ(to.IPNo, 7);
    EXPECT_EQ(to.Attr, 9);
    EXPECT_EQ(to.LGrp, 3);
    EXPECT_EQ(to.Wid, 8);
}

}  // namespace
}  // namespace tarvik
