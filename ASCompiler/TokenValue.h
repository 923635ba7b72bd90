#pragma once

class TParseTreeNode;

// The value a token or a grammar symbol carries.
union TTokenValue {
    TParseTreeNode* Node;
    int Id;      // string id of identifiers, strings and listing lines
    double Num;  // number literals
    int Op;      // compound-assignment sub-code, modifier bits
};
