#pragma once

// Token codes of the scanner that the grammar does not name itself.
enum TTokenCode {
    tkEOF = 0,
    tkListingLine = 300,
    tkBadNumber = 301,
    tkString = 302,
    tkIdentifier = 303,
    tkNumber = 304,
    tkAssignOp = 305,
    tkNot = 307,
    tkOrOr = 308,
    tkAndAnd = 309,
    tkBitOr = 310,
    tkBitAnd = 311,
    tkBitXor = 312,
    tkEq = 313,
    tkLessEq = 314,
    tkGreaterEq = 315,
    tkNotEq = 316,
    tkStrictEq = 317,
    tkStrictNotEq = 318,
    tkInstanceOf = 319,
    tkInc = 320,
    tkDec = 321,
    tkShl = 322,
    tkShr = 323,
    tkUShr = 324,
    tkWordAdd = 325,
    tkWordEq = 326,
    tkWordNe = 329,
    tkWordGt = 330,
    tkWordGe = 331,
    tkWordLt = 332,
    tkWordLe = 333,
};

// Keywords; whole words, case-sensitive.
enum TKeywordCode {
    kwBreak = 257, kwCase, kwCatch, kwClass, kwContinue, kwDefault, kwDelete, kwDo, kwElse, kwExtends,
    kwEval, kwFalse, kwFinally, kwFor, kwFunction, kwFunctionGet, kwFunctionSet, kwIf, kwIfFrameLoaded,
    kwImport, kwIn, kwInterface, kwImplements, kwKeyPress, kwNew, kwNull, kwOn, kwOnClipEvent, kwPrivate,
    kwPublic, kwReturn, kwStatic, kwSwitch, kwTellTarget, kwThrow, kwTrue, kwTry, kwTypeof, kwUndefined,
    kwVar, kwVoid, kwWhile, kwWith,  // 299
};
static_assert(kwWith == 299);

class TParseTreeNode;

// The value a token or a grammar symbol carries.
union TTokenValue {
    TParseTreeNode* Node;
    int Id;      // string id of identifiers, strings and listing lines
    double Num;  // number literals
    int Op;      // compound-assignment sub-code, modifier bits
};
