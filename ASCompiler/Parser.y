/* The ActionScript grammar. Actions build the parse tree and open and close the scopes. */
%code requires {
#include "ASCompiler/TokenValue.h"
class TParseContext;
}
%code {
#include "ASCompiler/CompileErrors.h"
#include "ASCompiler/Declarations.h"
#include "ASCompiler/ParseContext.h"

#define YYMAXDEPTH 1024
#define YYINITDEPTH 1024

static int yylex(TTokenValue* value, TParseContext& ctx) {
    if (ctx.LexFailure)
        return tkBadNumber;
    try {
        return ctx.Scanner().Lex(*value);
    } catch (...) {
        // Leaves through the parser's own failure path; ParseSource raises it again.
        ctx.LexFailure = std::current_exception();
        return tkBadNumber;
    }
}

static void yyerror(TParseContext&, const char*) {}

template <class T>
static T* As(TParseTreeNode* node) {
    T* t = dynamic_cast<T*>(node);
    if (!t)
        throw ETovarelError("Invalid class typecast");
    return t;
}
}

%define api.pure full
%define api.token.prefix {TOK_}
%define api.value.type {union TTokenValue}
%param {TParseContext& ctx}

%token BREAK 257 CASE 258 CATCH 259 CLASS 260 CONTINUE 261 DEFAULT 262 DELETE 263 DO 264 ELSE 265
%token EXTENDS 266 EVAL 267 FALSE 268 FINALLY 269 FOR 270 FUNCTION 271 FUNCTION_GET 272 FUNCTION_SET 273
%token IF 274 IFFRAMELOADED 275 IMPORT 276 IN 277 INTERFACE 278 IMPLEMENTS 279 KEYPRESS 280 NEW 281
%token NULL_ 282 ON 283 ONCLIPEVENT 284 PRIVATE 285 PUBLIC 286 RETURN 287 STATIC 288 SWITCH 289
%token TELLTARGET 290 THROW 291 TRUE 292 TRY 293 TYPEOF 294 UNDEFINED 295 VAR 296 VOID 297 WHILE 298
%token WITH 299
%token <Id> LISTING_LINE 300
%token BAD_NUMBER 301
%token <Id> STRING 302 IDENTIFIER 303
%token <Num> NUMBER 304
%token <Op> ASSIGN_OP 305
%token NOT 307 OROR 308 ANDAND 309 BITOR 310 BITAND 311 BITXOR 312 EQ 313 LE 314 GE 315 NE 316
%token STRICTEQ 317 STRICTNE 318 INSTANCEOF 319 INC 320 DEC 321 SHL 322 SHR 323 USHR 324
%token WADD 325 WEQ 326 WNE 329 WGT 330 WGE 331 WLT 332 WLE 333

%left OROR
%left ANDAND
%left BITOR
%left BITXOR
%left BITAND
%left EQ NE STRICTEQ STRICTNE WEQ WNE WLT WGT WLE WGE
%left '<' '>' LE GE INSTANCEOF
%left SHL SHR USHR
%left '+' '-' WADD
%left '*' '/' '%'

%type <Node> items item handler event events mark
%type <Node> function_declaration function_literal parameters parameter function_body
%type <Node> statement statements statements_opt expression_statement lvalue primary call simple
%type <Node> new_expression unary infix conditional assignment expression arguments array_literal
%type <Node> object_literal pairs pair var_statement declarators declarator if_statement
%type <Node> switch_statement cases case frame_loaded_statement while_statement do_statement
%type <Node> for_statement for_header for_init for_condition for_step break_statement
%type <Node> continue_statement return_statement with_statement tell_target_statement try_statement
%type <Node> catch_clause finally_clause throw_statement class_declaration dotted_name extends_opt
%type <Node> implements_opt dotted_names members member variable_member method_member
%type <Node> import_declaration interface_declaration interface_extends_opt
%type <Id> type_annotation
%type <Op> modifier modifiers

/* The known conflicts, all resolved as intended: else and finally bind to the nearest if or try
   (shift); '{' '}' at a statement's start is an empty block, not an object literal, and
   'var f = function () {}' takes no semicolon (the earlier rule wins, four tokens in all).
   The build counts them and fails on any other (%expect cannot count reduce/reduce conflicts
   of an LALR parser):
   Known conflicts: 2 shift/reduce, 4 reduce/reduce. */

%%

program
    : items { ctx.SetRootNode($1); ctx.PopScope(); }
    ;

mark
    : %empty { $$ = ctx.NewNode<TSourcePosNode>(); }
    ;

open_scope
    : %empty { ctx.PushScope(skFrame); }
    ;

items
    : open_scope item { $$ = ctx.NewNode<TProgramNode>($2); }
    | items item { As<TProgramNode>($1)->Add($2); $$ = $1; }
    ;

item
    : statement
    | class_declaration
    | interface_declaration
    | handler
    | import_declaration
    ;

handler
    : mark ON '(' events ')' '{' items '}' {
          As<TProgramNode>($7)->SetEventList(ctx, As<TEventListNode>($4), 0, $1->Pos);
          ctx.PopScope();
          $$ = $7;
      }
    | mark ONCLIPEVENT '(' events ')' '{' items '}' {
          As<TProgramNode>($7)->SetEventList(ctx, As<TEventListNode>($4), 1, $1->Pos);
          ctx.PopScope();
          $$ = $7;
      }
    | mark ON '(' KEYPRESS STRING ')' '{' items '}' {
          auto* key = ctx.NewNode<TPairNode>(ctx.NewNode<TStrNode>(ctx.Strings().Intern("keyPress")),
                                             ctx.NewNode<TStrNode>($5));
          As<TProgramNode>($8)->SetEventList(ctx, ctx.NewNode<TEventListNode>(key), 2, $1->Pos);
          ctx.PopScope();
          $$ = $8;
      }
    ;

event
    : IDENTIFIER { $$ = ctx.NewNode<TPairNode>(ctx.NewNode<TStrNode>($1), nullptr); }
    | IDENTIFIER '(' STRING ')' { $$ = ctx.NewNode<TPairNode>(ctx.NewNode<TStrNode>($1), ctx.NewNode<TStrNode>($3)); }
    ;

events
    : event { $$ = ctx.NewNode<TEventListNode>(As<TPairNode>($1)); }
    | events ',' event { As<TEventListNode>($1)->Add(As<TPairNode>($3)); $$ = $1; }
    ;

declare_function
    : %empty { ctx.CurrentScope()->Declare(MemberDeclName(ctx, $<Id>0), -1); ctx.PushScope(skFunction); }
    ;

declare_getter
    : %empty { ctx.CurrentScope()->Declare($<Id>0, -1); ctx.PushScope(skFunction); }
    ;

declare_setter
    : %empty { ctx.CurrentScope()->Declare($<Id>0, -1); ctx.PushScope(skFunction); }
    ;

function_declaration
    : FUNCTION IDENTIFIER declare_function '(' parameters ')' type_annotation function_body {
          auto* f = ctx.NewNode<TFuncDefNode>($2, As<TArgDeclListNode>($5), $7, $8);
          ctx.PopScope();
          f->MemberEntry = ctx.CurrentScope()->Lookup(MemberDeclName(ctx, $2), 0);
          AS_ASSERT("ActionCompiler", f->MemberEntry);
          f->MemberEntry->Type = $7;
          f->MemberEntry->Attributes |= iaFunction;
          // Defined by name when it runs: a function declared in a function is reached by name too.
          if (ctx.CurrentScope()->Kind == skFunction)
              f->MemberEntry->Register = -1;
          $$ = f;
      }
    | FUNCTION_GET IDENTIFIER declare_getter '(' ')' type_annotation function_body {
          auto* f = ctx.NewNode<TFuncDefNode>($2, ctx.NewNode<TArgDeclListNode>(nullptr), $6, $7);
          f->SetFlag(nfGetter);
          ctx.PopScope();
          f->MemberEntry = ctx.CurrentScope()->Lookup($2, 0);
          AS_ASSERT("ActionCompiler", f->MemberEntry);
          f->MemberEntry->Type = $6;
          f->MemberEntry->Attributes |= iaDeclared;
          $$ = f;
      }
    | FUNCTION_SET IDENTIFIER declare_setter '(' parameter ')' type_annotation function_body {
          auto* f = ctx.NewNode<TFuncDefNode>($2, ctx.NewNode<TArgDeclListNode>(As<TArgDeclNode>($5)), $7, $8);
          f->SetFlag(nfSetter);
          ctx.PopScope();
          f->MemberEntry = ctx.CurrentScope()->Lookup($2, 0);
          AS_ASSERT("ActionCompiler", f->MemberEntry);
          f->MemberEntry->Type = $7;
          f->MemberEntry->Attributes |= iaDeclared;
          $$ = f;
      }
    ;

open_function_scope
    : %empty { ctx.PushScope(skFunction); }
    ;

function_literal
    : FUNCTION open_function_scope '(' parameters ')' type_annotation function_body {
          $$ = ctx.NewNode<TFuncDefNode>(TStringTable::EmptyId, As<TArgDeclListNode>($4), $6, $7);
          ctx.PopScope();
      }
    ;

parameters
    : %empty { $$ = ctx.NewNode<TArgDeclListNode>(nullptr); }
    | parameter { $$ = ctx.NewNode<TArgDeclListNode>(As<TArgDeclNode>($1)); }
    | parameters ',' parameter { As<TArgDeclListNode>($1)->Add(As<TArgDeclNode>($3)); $$ = $1; }
    ;

parameter
    : IDENTIFIER type_annotation { $$ = ctx.NewNode<TArgDeclNode>($1, $2); }
    ;

type_annotation
    : %empty { $$ = TStringTable::EmptyId; }
    | ':' IDENTIFIER { $$ = $2; }
    ;

function_body
    : '{' statements '}' { $$ = $2; }
    | '{' '}' { $$ = nullptr; }
    ;

statement
    : ';' { $$ = ctx.NewNode<TNullStmtNode>(); }
    | '{' statements '}' { $$ = $2; }
    | '{' '}' { $$ = ctx.NewNode<TNullStmtNode>(); }
    | expression_statement
    | var_statement
    | if_statement
    | switch_statement
    | frame_loaded_statement
    | while_statement
    | do_statement
    | for_statement
    | break_statement
    | continue_statement
    | return_statement
    | with_statement
    | tell_target_statement
    | try_statement
    | throw_statement
    | function_declaration
    | LISTING_LINE { $$ = ctx.NewNode<TListingStmtNode>($1); }
    ;

statements
    : statement { $$ = ctx.NewNode<TStmtListNode>($1); }
    | statements statement { As<TStmtListNode>($1)->Add($2); $$ = $1; }
    ;

statements_opt
    : %empty { $$ = nullptr; }
    | statements
    ;

expression_statement
    : expression ';' { $1->SetFlag(nfResultUnused); $$ = $1; }
    | lvalue '=' function_literal {
          $$ = ctx.NewNode<TAssignNode>(As<TLvalueNode>($1), TAssignNode::Plain, $3);
          $$->SetFlag(nfResultUnused);
      }
    ;

lvalue
    : IDENTIFIER { $$ = ctx.NewNode<TLvalueNode>($1, ctx.CurrentScope()); }
    | primary '.' IDENTIFIER { $$ = ctx.NewNode<TLvalueNode>($1, $3); }
    | primary '[' expression ']' { $$ = ctx.NewNode<TLvalueNode>($1, $3, false); }
    | EVAL '(' expression ')' { $$ = ctx.NewNode<TLvalueNode>(nullptr, $3, true); }
    ;

primary
    : lvalue
    | array_literal
    | object_literal
    | call
    | '(' expression ')' { $$ = $2; }
    ;

call
    : IDENTIFIER mark '(' arguments ')' {
          $$ = ctx.NewNode<TFuncCallNode>($1, As<TExprListNode>($4));
          $$->Pos = $2->Pos;
      }
    | primary '.' IDENTIFIER mark '(' arguments ')' {
          $$ = ctx.NewNode<TFuncCallNode>($1, $3, As<TExprListNode>($6));
          $$->Pos = $4->Pos;
      }
    ;

simple
    : primary
    | NUMBER { $$ = ctx.NewNode<TNumberNode>($1); }
    | STRING { $$ = ctx.NewNode<TStrNode>($1); }
    | NULL_ { $$ = ctx.NewNode<TStrNode>(TStrNode::Null); }
    | UNDEFINED { $$ = ctx.NewNode<TStrNode>(TStrNode::Undefined); }
    | TRUE { $$ = ctx.NewNode<TStrNode>(TStrNode::True); }
    | FALSE { $$ = ctx.NewNode<TStrNode>(TStrNode::False); }
    | new_expression
    | lvalue INC { $$ = ctx.NewNode<TAssignNode>(As<TLvalueNode>($1), tkInc, nullptr); $$->SetFlag(nfPostfix); }
    | lvalue DEC { $$ = ctx.NewNode<TAssignNode>(As<TLvalueNode>($1), tkDec, nullptr); $$->SetFlag(nfPostfix); }
    ;

new_expression
    : NEW call {
          // new X().m() would construct X().m: refused, (new X()).m() says what is meant
          for (TParseTreeNode* o = As<TFuncCallNode>($2)->Object; o;) {
              if (dynamic_cast<TFuncCallNode*>(o))
                  throw EActionCompileError("Write (new X()).m() for a call on a new object in line " +
                                            std::to_string($2->Pos.Line));
              auto* lv = dynamic_cast<TLvalueNode*>(o);
              o = lv ? lv->Object : nullptr;
          }
          $2->SetFlag(nfNewCall);
          As<TFuncCallNode>($2)->MarkNewClass(ctx);
          $$ = $2;
      }
    | NEW IDENTIFIER mark {
          $$ = ctx.NewNode<TFuncCallNode>($2, ctx.NewNode<TExprListNode>(nullptr));
          $$->SetFlag(nfNewCall);
          $$->Pos = $3->Pos;
      }
    ;

unary
    : simple
    | INC lvalue { $$ = ctx.NewNode<TAssignNode>(As<TLvalueNode>($2), tkInc, nullptr); }
    | DEC lvalue { $$ = ctx.NewNode<TAssignNode>(As<TLvalueNode>($2), tkDec, nullptr); }
    | '-' unary { $$ = ctx.NewNode<TUnOpNode>('-', $2); }
    | NOT unary { $$ = ctx.NewNode<TUnOpNode>(tkNot, $2); }
    | '~' unary { $$ = ctx.NewNode<TUnOpNode>('~', $2); }
    | DELETE unary { $$ = ctx.NewNode<TUnOpNode>(kwDelete, $2); }
    | TYPEOF unary { $$ = ctx.NewNode<TUnOpNode>(kwTypeof, $2); }
    | VOID unary { $$ = ctx.NewNode<TUnOpNode>(kwVoid, $2); }
    ;

infix
    : unary
    | infix '*' infix { $$ = ctx.NewNode<TBinOpNode>('*', $1, $3); }
    | infix '/' infix { $$ = ctx.NewNode<TBinOpNode>('/', $1, $3); }
    | infix '%' infix { $$ = ctx.NewNode<TBinOpNode>('%', $1, $3); }
    | infix '+' infix { $$ = ctx.NewNode<TBinOpNode>('+', $1, $3); }
    | infix WADD infix { $$ = ctx.NewNode<TBinOpNode>(tkWordAdd, $1, $3); }
    | infix '-' infix { $$ = ctx.NewNode<TBinOpNode>('-', $1, $3); }
    | infix EQ infix { $$ = ctx.NewNode<TBinOpNode>(tkEq, $1, $3); }
    | infix WEQ infix { $$ = ctx.NewNode<TBinOpNode>(tkWordEq, $1, $3); }
    | infix NE infix { $$ = ctx.NewNode<TBinOpNode>(tkNotEq, $1, $3); }
    | infix WNE infix { $$ = ctx.NewNode<TBinOpNode>(tkWordNe, $1, $3); }
    | infix STRICTEQ infix { $$ = ctx.NewNode<TBinOpNode>(tkStrictEq, $1, $3); }
    | infix STRICTNE infix { $$ = ctx.NewNode<TBinOpNode>(tkStrictNotEq, $1, $3); }
    | infix '<' infix { $$ = ctx.NewNode<TBinOpNode>('<', $1, $3); }
    | infix WLT infix { $$ = ctx.NewNode<TBinOpNode>(tkWordLt, $1, $3); }
    | infix '>' infix { $$ = ctx.NewNode<TBinOpNode>('>', $1, $3); }
    | infix WGT infix { $$ = ctx.NewNode<TBinOpNode>(tkWordGt, $1, $3); }
    | infix GE infix { $$ = ctx.NewNode<TBinOpNode>(tkGreaterEq, $1, $3); }
    | infix WGE infix { $$ = ctx.NewNode<TBinOpNode>(tkWordGe, $1, $3); }
    | infix LE infix { $$ = ctx.NewNode<TBinOpNode>(tkLessEq, $1, $3); }
    | infix WLE infix { $$ = ctx.NewNode<TBinOpNode>(tkWordLe, $1, $3); }
    | infix ANDAND infix { $$ = ctx.NewNode<TBinOpNode>(tkAndAnd, $1, $3); }
    | infix OROR infix { $$ = ctx.NewNode<TBinOpNode>(tkOrOr, $1, $3); }
    | infix SHL infix { $$ = ctx.NewNode<TBinOpNode>(tkShl, $1, $3); }
    | infix SHR infix { $$ = ctx.NewNode<TBinOpNode>(tkShr, $1, $3); }
    | infix USHR infix { $$ = ctx.NewNode<TBinOpNode>(tkUShr, $1, $3); }
    | infix BITAND infix { $$ = ctx.NewNode<TBinOpNode>(tkBitAnd, $1, $3); }
    | infix BITOR infix { $$ = ctx.NewNode<TBinOpNode>(tkBitOr, $1, $3); }
    | infix BITXOR infix { $$ = ctx.NewNode<TBinOpNode>(tkBitXor, $1, $3); }
    | infix INSTANCEOF infix { $$ = ctx.NewNode<TBinOpNode>(tkInstanceOf, $1, $3); }
    ;

conditional
    : infix
    | infix '?' assignment ':' assignment { $$ = ctx.NewNode<TIfStmtNode>($1, $3, $5); }
    ;

assignment
    : conditional
    | lvalue ASSIGN_OP assignment { $$ = ctx.NewNode<TAssignNode>(As<TLvalueNode>($1), $2, $3); }
    | lvalue '=' assignment { $$ = ctx.NewNode<TAssignNode>(As<TLvalueNode>($1), TAssignNode::Plain, $3); }
    ;

expression
    : assignment { $$ = ctx.NewNode<TExprListNode>($1); $$->SetFlag(nfSequence); }
    | function_literal
    | expression ',' assignment { As<TExprListNode>($1)->Add($3); $$ = $1; }
    | expression ',' function_literal { As<TExprListNode>($1)->Add($3); $$ = $1; }
    ;

arguments
    : assignment { $$ = ctx.NewNode<TExprListNode>($1); }
    | arguments ',' assignment { As<TExprListNode>($1)->Add($3); $$ = $1; }
    | %empty { $$ = ctx.NewNode<TExprListNode>(nullptr); }
    ;

array_literal
    : '[' arguments ']' { $2->SetFlag(nfArrayLiteral); $$ = $2; }
    ;

object_literal
    : '{' pairs '}' { $2->SetFlag(nfObjectLiteral); $$ = $2; }
    | '{' '}' { $$ = ctx.NewNode<TExprListNode>(nullptr); $$->SetFlag(nfObjectLiteral); }
    ;

pairs
    : pair {
          auto* p = As<TPairNode>($1);
          auto* list = ctx.NewNode<TExprListNode>(p->First);
          list->Add(p->Second);
          $$ = list;
      }
    | pairs ',' pair {
          auto* p = As<TPairNode>($3);
          As<TExprListNode>($1)->Add(p->First);
          As<TExprListNode>($1)->Add(p->Second);
          $$ = $1;
      }
    ;

pair
    : IDENTIFIER ':' assignment { $$ = ctx.NewNode<TPairNode>($3, ctx.NewNode<TStrNode>($1)); }
    ;

var_statement
    : VAR declarators ';' { $$ = $2; }
    | VAR IDENTIFIER type_annotation '=' function_literal {
          $$ = ctx.NewNode<TVarDeclListNode>(ctx.NewNode<TVarDeclNode>($2, $3, $5));
      }
    ;

declarators
    : declarator { $$ = ctx.NewNode<TVarDeclListNode>(As<TVarDeclNode>($1)); }
    | declarators ',' declarator { As<TVarDeclListNode>($1)->Add(As<TVarDeclNode>($3)); $$ = $1; }
    ;

declarator
    : IDENTIFIER type_annotation '=' assignment { $$ = ctx.NewNode<TVarDeclNode>($1, $2, $4); }
    | IDENTIFIER type_annotation '=' function_literal { $$ = ctx.NewNode<TVarDeclNode>($1, $2, $4); }
    | IDENTIFIER type_annotation { $$ = ctx.NewNode<TVarDeclNode>($1, $2, nullptr); }
    ;

if_statement
    : IF '(' expression ')' statement ELSE statement { $$ = ctx.NewNode<TIfStmtNode>($3, $5, $7); }
    | IF '(' expression ')' statement { $$ = ctx.NewNode<TIfStmtNode>($3, $5, nullptr); }
    ;

switch_statement
    : SWITCH '(' expression ')' '{' cases '}' {
          $$ = ctx.NewNode<TSwitchStmtNode>($3, As<TSwitchCaseListNode>($6));
      }
    | SWITCH '(' expression ')' '{' '}' { $$ = ctx.NewNode<TSwitchStmtNode>($3, nullptr); }
    ;

cases
    : case { $$ = ctx.NewNode<TSwitchCaseListNode>(As<TSwitchCaseNode>($1)); }
    | cases case { As<TSwitchCaseListNode>($1)->Add(As<TSwitchCaseNode>($2)); $$ = $1; }
    ;

case
    : CASE expression ':' statements_opt { $$ = ctx.NewNode<TSwitchCaseNode>($2, $4); }
    | DEFAULT ':' statements_opt { $$ = ctx.NewNode<TSwitchCaseNode>(nullptr, $3); }
    ;

frame_loaded_statement
    : IFFRAMELOADED '(' NUMBER ')' statement { $$ = ctx.NewNode<TWaitForFrameNode>($3, $5); }
    ;

while_statement
    : WHILE '(' expression ')' statement { $$ = ctx.NewNode<TLoopStmtNode>($3, $5); }
    ;

do_statement
    : DO '{' statements_opt '}' WHILE '(' expression ')' ';' {
          $$ = ctx.NewNode<TLoopStmtNode>($7, $3);
          $$->SetFlag(nfBodyFirst);
      }
    ;

for_statement
    : for_header statement { As<TLoopStmtNode>($1)->Body = $2; $$ = $1; }
    ;

for_header
    : FOR '(' for_init ';' for_condition ';' for_step ')' { $$ = ctx.NewNode<TForStmtNode>($3, $5, $7); }
    | FOR '(' VAR IDENTIFIER IN primary ')' { $$ = ctx.NewNode<TForInStmtNode>($4, $6); }
    | FOR '(' IDENTIFIER IN primary ')' { $$ = ctx.NewNode<TForInStmtNode>($3, $5); }
    ;

for_init
    : %empty { $$ = nullptr; }
    | VAR declarators { $$ = $2; }
    | expression { $1->SetFlag(nfResultUnused); $$ = $1; }
    ;

for_condition
    : %empty { $$ = nullptr; }
    | expression
    ;

for_step
    : %empty { $$ = nullptr; }
    | expression { $1->SetFlag(nfResultUnused); $$ = $1; }
    ;

break_statement
    : BREAK ';' { $$ = ctx.NewNode<TBreakStmtNode>(); }
    ;

continue_statement
    : CONTINUE ';' { $$ = ctx.NewNode<TContinueStmtNode>(); }
    ;

return_statement
    : RETURN ';' { $$ = ctx.NewNode<TReturnStmtNode>(nullptr); }
    | RETURN expression ';' { $$ = ctx.NewNode<TReturnStmtNode>($2); }
    ;

with_statement
    : WITH '(' primary ')' statement { $$ = ctx.NewNode<TWithStmtNode>($3, $5); }
    ;

tell_target_statement
    : TELLTARGET '(' expression ')' statement { $$ = ctx.NewNode<TSetTargetNode>($3, $5); }
    ;

try_statement
    : TRY statement catch_clause finally_clause { $$ = ctx.NewNode<TTryStmtNode>($2, As<TCatchNode>($3), $4); }
    | TRY statement catch_clause { $$ = ctx.NewNode<TTryStmtNode>($2, As<TCatchNode>($3), nullptr); }
    | TRY statement finally_clause { $$ = ctx.NewNode<TTryStmtNode>($2, nullptr, $3); }
    ;

catch_clause
    : CATCH '(' IDENTIFIER type_annotation ')' '{' statements_opt '}' { $$ = ctx.NewNode<TCatchNode>($3, $4, $7); }
    ;

finally_clause
    : FINALLY '{' statements_opt '}' { $$ = $3; }
    ;

throw_statement
    : THROW expression ';' { $$ = ctx.NewNode<TThrowStmtNode>($2); }
    ;

begin_class
    : %empty { BeginClass(ctx, As<TCompoundName>($<Node>-2), static_cast<TCompoundName*>($<Node>-1)); }
    ;

class_declaration
    : CLASS dotted_name extends_opt implements_opt begin_class '{' members '}' {
          $$ = ctx.NewNode<TClassImplNode>(As<TCompoundName>($2), static_cast<TCompoundName*>($3),
                                           static_cast<TClassImplListNode*>($4), As<TClassBodyNode>($7));
          ctx.PopScope();
      }
    ;

dotted_name
    : IDENTIFIER { $$ = ctx.NewNode<TCompoundName>($1); }
    | dotted_name '.' IDENTIFIER { As<TCompoundName>($1)->Add($3); $$ = $1; }
    ;

extends_opt
    : %empty { $$ = nullptr; }
    | EXTENDS dotted_name { $$ = $2; }
    ;

implements_opt
    : %empty { $$ = nullptr; }
    | IMPLEMENTS dotted_names { $$ = $2; }
    ;

dotted_names
    : dotted_name { $$ = ctx.NewNode<TClassImplListNode>(As<TCompoundName>($1)); }
    | dotted_names ',' dotted_name { As<TClassImplListNode>($1)->Add(ctx, As<TCompoundName>($3)); $$ = $1; }
    ;

members
    : member { $$ = ctx.NewNode<TClassBodyNode>($1); }
    | members member { As<TClassBodyNode>($1)->Add($2); $$ = $1; }
    | members ';' member { As<TClassBodyNode>($1)->Add($3); $$ = $1; }
    ;

member
    : variable_member
    | method_member
    ;

variable_member
    : var_statement
    | modifiers var_statement { As<TVarDeclListNode>($2)->SetAttributes($1); $$ = $2; }
    ;

method_member
    : function_declaration
    | modifiers function_declaration { As<TFuncDefNode>($2)->SetMemberAttributes($1); $$ = $2; }
    ;

modifier
    : STATIC { $$ = iaStatic; }
    | PUBLIC { $$ = iaPublic; }
    | PRIVATE { $$ = iaPrivate; }
    ;

modifiers
    : modifier
    | modifiers modifier { $$ = $1 | $2; }
    ;

import_declaration
    : IMPORT dotted_name {
        ImportClass(ctx, As<TCompoundName>($2));
        $$ = ctx.NewNode<TImportNode>(As<TCompoundName>($2), false);
    }
    | IMPORT dotted_name '.' '*' ';' {
        ImportPackage(ctx, As<TCompoundName>($2));
        $$ = ctx.NewNode<TImportNode>(As<TCompoundName>($2), true);
    }
    ;

begin_interface
    : %empty { BeginInterface(ctx, As<TCompoundName>($<Node>-1)); }
    ;

interface_declaration
    : INTERFACE dotted_name interface_extends_opt begin_interface '{' interface_body '}' {
          $$ = ctx.NewNode<TClassIntfNode>(As<TCompoundName>($2), static_cast<TCompoundName*>($3));
          ctx.PopScope();
      }
    ;

interface_extends_opt
    : %empty { $$ = nullptr; }
    | EXTENDS dotted_name { $$ = $2; }
    ;

interface_body
    : %empty
    | interface_body interface_method
    ;

interface_method
    : FUNCTION IDENTIFIER '(' parameters ')' type_annotation ';'
    ;

%%
