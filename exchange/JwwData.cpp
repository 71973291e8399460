// Creation, defaults and release of the exchange object, and the three small
// record operations.
#include <new>
#include <type_traits>

#include "JwwGaibu.h"

namespace tarvik {

// Puts the exchange object into its starting state, frees its arrays and reserves room in them.
// The constructor runs DataInit, which sets the entity counts to 0 together with clearing the
// arrays they cover. DataFree drops storage only, so an object used again after it needs DataInit,
// which also rebuilds the layer and point tables at their fixed sizes. ReserveForMore works from
// the counts reached so far and changes no stored entry.
TJGdata::TJGdata() { DataInit(); }

TJGdata::~TJGdata() { DataFree(); }

void TJGdata::DataInit() {
    MojiCode = Zusun = w_CrvFl = w_DimFl = false;
    Writer() = WriterCache{};
    Current() = HostCurrent{};
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    for (int k = 1; k <= kTextKinds; ++k) Mojisyu[k] = TJwwMojisyu{3.0, 3.0, 0.0, 2};
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
    LGrpStat.assign(kLayers, 0);
    LGrpName.assign(kLayers, std::u16string());
    LayStat.assign(kLayers * kLayers, 0);
    LayName.assign(kLayers * kLayers, std::u16string());
    // 100 slots, so that the point numbers 1 to 99 serve as indexes directly.
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    w_IPNo = w_Attr = w_CrvNo = 0;
    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;
    EntN = EntLineN = EntCircN = EntArcN = EntTextN = EntPntN = EntMarkN = EntDimN = EntBlkN =
        EntSld2N = EntSld3N = EntSld4N = EntSldCN = EntSldEN = EntSldON = EntSldGN = 0;
    t_MemN = t_PLineN = 0;
    EntNo.clear(), EntLine.clear(), EntCirc.clear(), EntArc.clear(), EntText.clear();
    EntPnt.clear(), EntMark.clear(), EntDim.clear(), EntBlk.clear(), EntSld2.clear();
    EntSld3.clear(), EntSld4.clear(), EntSldC.clear(), EntSldE.clear(), EntSldO.clear();
    EntSldG.clear(), t_Mem.Release(), t_PLine.clear();
    aCol = aSCol = 0;
}

void TJGdata::DataFree() {
    // Releases the arrays' storage; counts and scalars stay as they are.
    auto release = [](auto& v) { std::decay_t<decltype(v)>().swap(v); };
    // Swapping with an empty vector gives the memory back, where clear() may keep the capacity.
    // Afterwards even the fixed-size tables have no entries to index.
    release(LGrpStat), release(LGrpName), release(LayStat), release(LayName), release(IPoints);
    release(EntNo), release(EntLine), release(EntCirc), release(EntArc), release(EntText);
    release(EntPnt), release(EntMark), release(EntDim), release(EntBlk), release(EntSld2);
    release(EntSld3), release(EntSld4), release(EntSldC), release(EntSldE), release(EntSldO);
    release(EntSldG), release(t_PLine);
    t_Mem.Release();
}

void TJGdata::ReserveForMore(double factor) {
    // A margin for a file whose later part differs a little from its start;
    // the reservation is only a hint, and memory it cannot get is no error.
    constexpr double kMargin = 1.1;
    const auto reserve = [factor](auto& v, Integer count) {
        // With 1000 lines read and a factor of 10 this asks for 1000 * 10 * 1.1 + 1000 = 12000
        // entries.
        const double want = count * factor * kMargin + kGrowthBlock;
        if (count == 0 || want <= static_cast<double>(v.capacity())) return;
        // Caught for each array by itself, so that one refused reservation does not keep the later
        // kinds from getting theirs.
        try {
            v.reserve(static_cast<size_t>(want));
        } catch (const std::bad_alloc&) {
        }
    };
    reserve(EntNo, EntN), reserve(EntLine, EntLineN), reserve(EntCirc, EntCircN);
    reserve(EntArc, EntArcN), reserve(EntText, EntTextN), reserve(EntPnt, EntPntN);
    reserve(EntMark, EntMarkN), reserve(EntDim, EntDimN), reserve(EntBlk, EntBlkN);
    reserve(EntSld2, EntSld2N), reserve(EntSld3, EntSld3N), reserve(EntSld4, EntSld4N);
    reserve(EntSldC, EntSldCN), reserve(EntSldE, EntSldEN), reserve(EntSldO, EntSldON);
    reserve(EntSldG, EntSldGN);
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

}  // namespace tarvik
