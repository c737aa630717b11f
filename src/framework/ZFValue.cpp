/*
 * Reads a variant without converting between its kinds: a value built from the int 5 gives 5 from
 * asInteger but 0 from asUnsigned and asDouble. On a match, the getters that return references
 * point into the value itself, so such a reference must not be used after the value is destroyed
 * or assigned another kind.
 */
#include "framework/ZFValue.h"

namespace zanfir {
namespace {
template <class T> const T& emptyOf() {
    // A static outlives the call, so a getter can return a reference even when the kind does not
    // match.
    static const T empty{};
    return empty;
}
} // namespace

std::int64_t ZFValue::asInteger() const {
    const auto* v = std::get_if<std::int64_t>(&m_data);
    return v ? *v : 0;
}

std::uint64_t ZFValue::asUnsigned() const {
    const auto* v = std::get_if<std::uint64_t>(&m_data);
    return v ? *v : 0;
}

float ZFValue::asFloat() const {
    const auto* v = std::get_if<float>(&m_data);
    return v ? *v : 0.f;
}

double ZFValue::asDouble() const {
    const auto* v = std::get_if<double>(&m_data);
    return v ? *v : 0.0;
}

bool ZFValue::asBool() const {
    const auto* v = std::get_if<bool>(&m_data);
    return v ? *v : false;
}

const std::string& ZFValue::asString() const {
    const auto* v = std::get_if<std::string>(&m_data);
    return v ? *v : emptyOf<std::string>();
}

const ZFValueVector& ZFValue::asVector() const {
    const auto* v = std::get_if<ZFValueVector>(&m_data);
    return v ? *v : emptyOf<ZFValueVector>();
}

const ZFValueMap& ZFValue::asMap() const {
    const auto* v = std::get_if<ZFValueMap>(&m_data);
    return v ? *v : emptyOf<ZFValueMap>();
}

} // namespace zanfir
