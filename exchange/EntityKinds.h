// The fifteen kinds of entity, listed once: for each its code (the yn of an
// index entry), its name, its record type, and the count and array of the
// exchange object that keep it. Whatever treats every kind alike
// (initialising, freeing, reserving, re-emitting, collecting, dumping,
// drawing) walks this list or looks a code up in it.
#pragma once

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

#include "JwwGaibu.h"

namespace tarvik {

// A kind's name as a template argument.
template <size_t N>
struct KindName {
    char text[N];
    constexpr KindName(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

template <EntKind Code, KindName Name, typename Record, Integer TJGdata::*Count,
          std::vector<Record> TJGdata::*Array>
struct EntityStore {
    using RecordType = Record;
    static constexpr EntKind kCode = Code;
    static constexpr std::string_view kName = Name.View();

    static Integer& CountOf(TJGdata& g) { return g.*Count; }
    static Integer CountOf(const TJGdata& g) { return g.*Count; }
    static std::vector<Record>& ArrayOf(TJGdata& g) { return g.*Array; }
    static const std::vector<Record>& ArrayOf(const TJGdata& g) { return g.*Array; }
};

// In code order: entry k has code k + 1.
using EntityStores = std::tuple<
    EntityStore<kEntLine, "EntLine", TJwwEntLine, &TJGdata::EntLineN, &TJGdata::EntLine>,
    EntityStore<kEntCirc, "EntCirc", TJwwEntCircle, &TJGdata::EntCircN, &TJGdata::EntCirc>,
    EntityStore<kEntArc, "EntArc", TJwwEntArc, &TJGdata::EntArcN, &TJGdata::EntArc>,
    EntityStore<kEntText, "EntText", TJwwEntText, &TJGdata::EntTextN, &TJGdata::EntText>,
    EntityStore<kEntPnt, "EntPnt", TJwwEntPnt, &TJGdata::EntPntN, &TJGdata::EntPnt>,
    EntityStore<kEntMark, "EntMark", TJwwEntMark, &TJGdata::EntMarkN, &TJGdata::EntMark>,
    EntityStore<kEntDim, "EntDim", TJwwEntDim, &TJGdata::EntDimN, &TJGdata::EntDim>,
    EntityStore<kEntBlk, "EntBlk", TJwwEntBlk, &TJGdata::EntBlkN, &TJGdata::EntBlk>,
    EntityStore<kEntSld2, "EntSld2", TJwwEntSld2, &TJGdata::EntSld2N, &TJGdata::EntSld2>,
    EntityStore<kEntSld3, "EntSld3", TJwwEntSld3, &TJGdata::EntSld3N, &TJGdata::EntSld3>,
    EntityStore<kEntSld4, "EntSld4", TJwwEntSld4, &TJGdata::EntSld4N, &TJGdata::EntSld4>,
    EntityStore<kEntSldC, "EntSldC", TJwwEntSldC, &TJGdata::EntSldCN, &TJGdata::EntSldC>,
    EntityStore<kEntSldE, "EntSldE", TJwwEntSldC, &TJGdata::EntSldEN, &TJGdata::EntSldE>,
    EntityStore<kEntSldO, "EntSldO", TJwwEntSldD, &TJGdata::EntSldON, &TJGdata::EntSldO>,
    EntityStore<kEntSldG, "EntSldG", TJwwEntSldD, &TJGdata::EntSldGN, &TJGdata::EntSldG>>;

inline constexpr Integer kEntityKinds = std::tuple_size_v<EntityStores>;

template <EntKind Code>
using StoreOf = std::tuple_element_t<static_cast<size_t>(Code) - 1, EntityStores>;

namespace entity_kinds_check {
template <size_t... I>
constexpr bool InCodeOrder(std::index_sequence<I...>) {
    return ((std::tuple_element_t<I, EntityStores>::kCode == static_cast<Integer>(I) + 1) && ...);
}
static_assert(InCodeOrder(std::make_index_sequence<kEntityKinds>{}),
              "the entity kinds are listed in code order, from 1");
}  // namespace entity_kinds_check

// Calls f(store) for every kind, in code order.
template <typename F>
constexpr void ForEachStore(F&& f) {
    std::apply([&f](auto... store) { (f(store), ...); }, EntityStores{});
}

// Calls f(store) for the kind of `code`; false for a code of no kind.
template <typename F>
bool VisitStore(Integer code, F&& f) {
    bool found = false;
    ForEachStore([&](auto store) {
        if (!found && code == decltype(store)::kCode) {
            found = true;
            f(store);
        }
    });
    return found;
}

template <EntKind Code>
auto& TJGdata::Append() {
    using Store = StoreOf<Code>;
    return AppendEntity(Code, Store::CountOf(*this), Store::ArrayOf(*this));
}

}  // namespace tarvik
