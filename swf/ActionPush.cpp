/*
 * Holds the values of a push action and converts them between memory and the record body. An entry
 * pairs a variant with a type number: AddValue derives the number from the variant, while ReadData
 * takes it from the data. WriteActionBody goes by the number and converts what the variant holds
 * through PushText, PushNumber or PushInteger.
 */
#include "swf/ActionRecords.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string PushText(const TPushValue& V) {
    struct {
        std::string operator()(std::monostate) { return "undefined"; }
        std::string operator()(std::nullptr_t) { return "null"; }
        std::string operator()(int64_t v) { return std::to_string(v); }
        std::string operator()(uint64_t v) { return std::to_string(v); }
        // std::to_string prints six decimals, so 0.5 becomes 0.500000.
        std::string operator()(float v) { return std::to_string(v); }
        std::string operator()(double v) { return std::to_string(v); }
        std::string operator()(bool v) { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) { return v; }
        std::string operator()(TPushInvalid) { return ""; }
    } f;
    return std::visit(f, V);
}

double PushNumber(const TPushValue& V) {
    struct {
        double operator()(int64_t v) { return static_cast<double>(v); }
        double operator()(uint64_t v) { return static_cast<double>(v); }
        double operator()(float v) { return v; }
        double operator()(double v) { return v; }
        double operator()(bool v) { return v ? 1 : 0; }
        // Reads the leading number: "12px" gives 12, and text without a number gives 0.
        double operator()(const std::string& v) { return std::strtod(v.c_str(), nullptr); }
        double operator()(std::monostate) { return 0; }
        double operator()(std::nullptr_t) { return 0; }
        double operator()(TPushInvalid) { return 0; }
    } f;
    return std::visit(f, V);
}

int64_t PushInteger(const TPushValue& V) {
    // Integers skip the detour through double, which would lose digits above 2^53.
    if (auto* i = std::get_if<int64_t>(&V)) return *i;
    if (auto* u = std::get_if<uint64_t>(&V)) return static_cast<int64_t>(*u);
    double d = PushNumber(V);
    // Casting a double beyond the int64_t range is undefined, hence the bounds. NaN fails the
    // comparisons and gives 0, and 3.7 gives 3.
    return (d > -9.2e18 && d < 9.2e18) ? static_cast<int64_t>(d) : 0;
}

}  // namespace

// ---- push

size_t TSWFActionPush::AddValue(const TPushValue& V) {
    TPushValueInfo info;
    info.Value = V;
    struct {
        uint8_t operator()(std::monostate) { return 3; }
        uint8_t operator()(std::nullptr_t) { return 2; }
        uint8_t operator()(int64_t) { return 7; }
        uint8_t operator()(uint64_t) { return 7; }
        uint8_t operator()(float) { return 1; }
        uint8_t operator()(double) { return 6; }
        uint8_t operator()(bool) { return 5; }
        uint8_t operator()(const std::string& s) {
            // These two texts stand for the values undefined and null, so neither can be added
            // here as an ordinary string.
            return s == "FlashVar_undefined" ? 3 : s == "FlashVar_null" ? 2 : 0;
        }
        uint8_t operator()(TPushInvalid) { return 0xFF; }
    } kind;
    info.ValueType = std::visit(kind, V);
    if (info.ValueType == 0xFF) {
        // An invalid value still takes a place in the list, so the returned index holds;
        // WriteActionBody skips it.
        info.IsValid = false;
        info.ValueType = 0;
    } else if ((info.ValueType == 2 || info.ValueType == 3) && std::holds_alternative<std::string>(V)) {
        // The prefix "FlashVar_" has 9 characters, so this leaves "undefined", also 9 long, or
        // "null".
        info.Value = std::get<std::string>(V).substr(9, 9);
    }
    Values.push_back(std::move(info));
    return Values.size() - 1;
}

int TSWFActionPush::MinVersion() const {
    // Strings and floats get by with version 4, and so does an empty list.
    for (auto& v : Values)
        if (v.ValueType != 0 && v.ValueType != 1) return 5;
    return 4;
}

void TSWFActionPush::Assign(const TSWFAction& Source) {
    TSWFAction::Assign(Source);
    Values = ActionAs<TSWFActionPush>(Source).Values;
}

void TSWFActionPush::ReadData(TBitsEngine& BE) {
    Values.clear();
    // There is no count in the record, so BE must cover exactly the body of this action.
    while (BE.BitsStream->Remaining() > 0) {
        uint8_t type = BE.ReadByte();
        TPushValueInfo info;
        info.ValueType = type;
        switch (type) {
        case 0:
            // Stored without AddValue, so a string in the data that reads "FlashVar_null" stays a
            // string.
            info.Value = BE.ReadString();
            break;
        case 1:
            info.Value = BE.ReadSingle();
            break;
        case 2:
            AddValue(std::string("FlashVar_null"));
            // AddValue has already appended the entry; a break would append a second one below the
            // switch.
            continue;
        case 3:
            AddValue(std::string("FlashVar_undefined"));
            continue;
        case 4:
        case 8:
            info.Value = static_cast<int64_t>(BE.ReadByte());
            break;
        case 5:
            info.Value = BE.ReadByte() != 0;
            break;
        case 6: {
            // The high half of the double comes first: 1.0 is stored as 0x3FF00000, then 0.
            uint64_t hi = BE.ReadDWord(), lo = BE.ReadDWord();
            uint64_t bits = (hi << 32) | lo;
            double d;
            std::memcpy(&d, &bits, 8);
            info.Value = d;
            break;
        }
        case 7:
            // The step through int32_t keeps the sign: 0xFFFFFFFF becomes -1 and not 4294967295.
            info.Value = static_cast<int64_t>(static_cast<int32_t>(BE.ReadDWord()));
            break;
        case 9:
            info.Value = static_cast<int64_t>(BE.ReadWord());
            break;
        default:
            break;  // unknown type: the type byte alone
        }
        Values.push_back(std::move(info));
    }
}

void TSWFActionPush::WriteActionBody(TBitsEngine& BE) {
    for (auto& v : Values) {
        if (!v.IsValid) continue;
        BE.WriteByte(v.ValueType);
        switch (v.ValueType) {
        case 0:
            BE.WriteString(PushText(v.Value));
            break;
        case 1:
            BE.WriteSingle(static_cast<float>(PushNumber(v.Value)));
            break;
        case 4:
        case 5:
        case 8:
            BE.WriteByte(static_cast<uint8_t>(PushInteger(v.Value)));
            break;
        case 6: {
            double d = PushNumber(v.Value);
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            BE.WriteDWord(static_cast<uint32_t>(bits >> 32));
            BE.WriteDWord(static_cast<uint32_t>(bits));
            break;
        }
        case 7:
            BE.WriteDWord(static_cast<uint32_t>(PushInteger(v.Value)));
            break;
        case 9:
            BE.WriteWord(static_cast<uint16_t>(PushInteger(v.Value)));
            break;
        // Types 2 and 3 end up here, as their type byte says it all.
        default:
            break;
        }
    }
}
