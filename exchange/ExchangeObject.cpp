// Creation, defaults and release of the exchange object, and the room it
// keeps for a large file's entities.
#include <new>
#include <type_traits>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "PlatformMemory.h"

namespace tarvik {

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
    LayStat.assign(kLayersInAll, 0);
    LayName.assign(kLayersInAll, std::u16string());
    IPoints.assign(kPickedPointSlots, TJwwIndPoint{});
    IPointN = 0;
    w_IPNo = w_Attr = w_CrvNo = 0;
    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;
    EntN = 0;
    EntNo.clear();
    ForEachStore([this](auto store) {
        store.CountOf(*this) = 0;
        store.ArrayOf(*this).clear();
    });
    t_MemN = t_PLineN = 0;
    t_Mem.Release(), t_PLine.clear();
    aCol = aSCol = 0;
}

void TJGdata::DataFree() {
    // Releases the arrays' storage, each count with its array, so that no
    // count ever covers entries that are not there; the scalars stay as
    // they are.
    auto release = [](auto& v) { std::decay_t<decltype(v)>().swap(v); };
    release(LGrpStat), release(LGrpName), release(LayStat), release(LayName), release(IPoints);
    IPointN = 0;
    release(EntNo), release(t_PLine);
    EntN = t_PLineN = 0;
    ForEachStore([&](auto store) {
        release(store.ArrayOf(*this));
        store.CountOf(*this) = 0;
    });
    t_Mem.Release();
    t_MemN = 0;
}

void TJGdata::ReserveForMore(double factor) {
    // A margin for a file whose later part differs a little from its start;
    // the reservation is only a hint, and memory it cannot get is no error.
    constexpr double kMargin = 1.1;
    const auto reserve = [factor](auto& v, Integer count) {
        const double want = count * factor * kMargin + kGrowthBlock;
        if (count == 0 || want <= static_cast<double>(v.capacity())) return;
        try {
            v.reserve(static_cast<size_t>(want));
            AdviseLargePages(v.data(), v.capacity() * sizeof v[0]);
        } catch (const std::bad_alloc&) {
        }
    };
    reserve(EntNo, EntN);
    ForEachStore([&](auto store) { reserve(store.ArrayOf(*this), store.CountOf(*this)); });
}

void TJGdata::ReleaseReservedRoom() noexcept {
    const auto release = [](auto& v) {
        ReleasePages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof v[0]);
    };
    release(EntNo);
    ForEachStore([&](auto store) { release(store.ArrayOf(*this)); });
}

}  // namespace tarvik
