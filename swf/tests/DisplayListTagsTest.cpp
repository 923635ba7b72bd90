#include <gtest/gtest.h>

#include "TagVectors.h"
#include "swf/DisplayListTags.h"

template <class T, class F>
static std::function<std::unique_ptr<TSWFObject>()> Make(F Fill) {
    return [Fill] {
        auto t = std::make_unique<T>();
        Fill(*t);
        return std::unique_ptr<TSWFObject>(std::move(t));
    };
}

std::vector<TTagVector> DisplayListTagVectors() {
    return {
        {"RemoveObject", Make<TSWFRemoveObject>([](auto& t) { t.CharacterID = 3; t.Depth = 1; }), Hex("44 01 03 00 01 00")},
        {"RemoveObject2", Make<TSWFRemoveObject2>([](auto& t) { t.Depth = 1; }), Hex("02 07 01 00")},
    };
}
