// The tests' read-only look at the exchange object's private attribute
// context, which only the reader, the writer and the collection change.
#pragma once

#include "JwwGaibu.h"

namespace tarvik {

struct AttrContextView {
    const TJGdata& jg;
    Integer Col() const { return jg.w_Col; }
    Integer Attr() const { return jg.w_Attr; }
    Integer IPNo() const { return jg.w_IPNo; }
    Integer SlCol() const { return jg.w_SlCol; }
    Integer PtCol() const { return jg.w_PtCol; }
    Integer LGrp() const { return jg.w_LGrp; }
    Integer Lay() const { return jg.w_Lay; }
    Integer Ltp() const { return jg.w_Ltp; }
    Integer Wid() const { return jg.w_Wid; }
    Integer Mjs() const { return jg.w_Mjs; }
    double MjsW() const { return jg.w_MjsW; }
    Integer MjsC() const { return jg.w_MjsC; }
    Integer Mbs() const { return jg.w_Mbs; }
    const std::u16string& Font() const { return jg.w_Font; }
    bool CrvFl() const { return jg.w_CrvFl; }
    bool DimFl() const { return jg.w_DimFl; }
    Integer CrvNo() const { return jg.w_CrvNo; }
};

}  // namespace tarvik
