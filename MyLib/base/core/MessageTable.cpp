// The two message tables: Japanese built in with CR line breaks, English with "|" for a break.
#include "base/core/Messages.h"

namespace {

// A row's position is its message number; the numbers in the comments are labels the compiler does
// not check. A lost comma joins two rows and shifts the ones after it, so empty and RSV rows must
// keep their places. Long rows are adjacent literals joined without a separator. Rows 16 to 21 and
// 28 are word lists split at CR by InitMessageWordTables, where a word's place is its index. Rows
// 80 and 81 run in parallel: the second piece of 80 names the music list, the second of 81 says
// what is used instead.
const char* const kJapaneseMessages[kMessageCount] = {
    /*   0 */ "Tovarel - photo gallery movies from your pictures",
    /*   1 */ "https://zandozan.example/",
    /*   2 */ "https://zandozan.example/tovarel/",
    /*   3 */ "",
    /*   4 */ "",
    /*   5 */ "",
    /*   6 */ "",
    /*   7 */ "",
    /*   8 */ "",
    /*   9 */ "",
    /*  10 */ "",
    /*  11 */ "",
    /*  12 */ "",
    /*  13 */ "",
    /*  14 */ "",
    /*  15 */ "",
    /*  16 */
    "作成日\r更新日\rサイズ\r大きさ\r回転\rシャッター\rF値\r露出補正\r露光モード\r測光モード\r焦点距離\rISO値\rフラッシ"
    "ュ\rメーカ\rモデル\rコメント",
    /*  17 */
    "マニュアル\rプログラムAE\r絞り優先\rシャッター速度優先\r低速プログラム\r高速プログラム\rポートレート\r風景モード",
    /*  18 */ "平均測光\r中央重点\rスポット\r多点スポット分割測光\r分割測光",
    /*  19 */ "無\r水平\r180度\r垂直\r垂直+(-90度)\r-90度\r(-90度)+垂直\r90度",
    /*  20 */
    "自動ソートしない\r作成日\r更新日\r作成月\r作成年\rフォルダ\r名前\rサイズ\r万画素\r重要度\rカメラ名\rメーカー名\r形"
    "式(EXIFを区別)\r形式\rアクセス回数\r重複画像\rキーワード\rDirStr\r検索結果\rマーク\rマークなし\r比較",
    /*  21 */ "カメラ名なし\rメーカー名なし\rそれ以外\rキーワードなし",
    /*  22 */ "品質低,最速|品質中(%d)|品質良,高速",
    /*  23 */ "秒",
    /*  24 */ "Tovarelを終了しますか？",
    /*  25 */ "元の画像 [ %s ]  : %d x %d (%.1f%s) 画像メモリ %fMB 現在のファイルサイズ %fKB",
    /*  26 */ "保存プレビュー [ %s ] : %d x %d (%.1f%s)  画像メモリ %fMB 保存ファイルサイズ %fKB",
    /*  27 */ "次回起動時に現在のサムネイル一覧を表示しますか？",
    /*  28 */ "プロジェクト一覧\r作成日\r更新日\r作成月\r作成年",
    /*  29 */
    "保存されるEXIF情報は, "
    "Tovarelで表示される項目だけです。\r一部のEXIFデータは保存されないので、大切な写真はバックアップをお願いします.",
    /*  30 */ "%sの値 (%s) が間違っています。 値x値の形式で (%dx%d)-(%dx%d)の範囲で入力してください。",
    /*  31 */ "画像が登録されていません。まず \"1.画像を選択\"で画像を登録してください。",
    /*  32 */
    "フォルダーツリーとサムネイル一覧で画像を選択し、\"追加ボタン\"で画像をプロジェクトに追加してください。編集で切抜き"
    "、リンク指定が出来ます。",
    /*  33 */ "作成するムービーの雛形を選んでください。画像サイズ、色などの属性は変更できます。",
    /*  34 */ "フラッシュムービーを作成します. ",
    /*  35 */
    "オリジナル画像を表示するボタンを画像コントローラに追加します."
    "\rサムネイルだけの時は、リンク先のURLが指定されていない場合に限り,\rサムネイルクリックでオリジナルを表示します",
    /*  36 */ "画像をリサイズしています...",
    /*  37 */ "SWFムービーを作成しています...",
    /*  38 */ "プロジェクトに画像が登録されていません。\r\"1.画像選択\"\rで 画像を追加してください。",
    /*  39 */ "フォルダ\r\"%s\"\rを削除してよろしいですか？",
    /*  40 */ "色の履歴を初期化します. よろしいですか?",
    /*  41 */ "指定のフラッシュは存在します.\r上書きしますか?",
    /*  42 */ "1.画像選択=>2.ひな形選択=>フラッシュ作成　の順に作成を進めてください。",
    /*  43 */ "URL\r\"%s\"\rをプロジェクト内の全ての画像に割り当てますか",
    /*  44 */ "Combobox内のホームページアドレスの履歴を全て削除します。よろしいですか?",
    /*  45 */
    "追加ボタンでサムネイル一覧から画像をここに追加してください\r\r以前に使ったプロジェクトは、\"ファイル->"
    "プロジェクト一覧を開く\"で表示できます.",
    /*  46 */ "指定ファイル%sは存在しません.",
    /*  47 */
    "選択範囲の縦横の比率は、数値:数値(数値>0の整数)で入力してください.\r比率は1/100～100の範囲を越える事は出来ません",
    /*  48 */ "",
    /*  49 */ "https://zandozan.example/support/",
    /*  50 */ "色を取出す画像を指定してください",
    /*  51 */ "コメントをクリアしますか?",
    /*  52 */ "全ての画像のコメントをクリアします.\r\rよろしいですか.",
    /*  53 */ "現在の版が最新版です。\r更新の必要はありません。",
    /*  54 */ "指定画像を組み込ました",
    /*  55 */ "指定画像はすでに組み込まれています",
    /*  56 */ "クロップ解除されました",
    /*  57 */ "画像はクロップ（切抜き）されています。(%d %d)-(%d %d) (幅x高)=(%d %d)",
    /*  58 */ "画像を切抜くには、切抜きアイコンをクリックして切り抜きたい部分をドラッグください",
    /*  59 */ "現在の選択範囲(%d %d)-(%d %d) (幅x高)=(%d %d)",
    /*  60 */ "出力フォルダ名を正しく指定してください",
    /*  61 */ "フラッシュファイル名を指定してください",
    /*  62 */ "プロジェクト %s からひな形を作成します",
    /*  63 */ "ひな形作成中です",
    /*  64 */ "ひな形が追加されました.",
    /*  65 */ "ひな形の作成が失敗しました",
    /*  66 */ "指定ひな型存在します.置き換えますか.",
    /*  67 */ "選択されたユーザひな型を削除しますか",
    /*  68 */ "ユーザひな型が選択されていません",
    /*  69 */ "RSV01",
    /*  70 */ "%s プロジェクト編集中",
    /*  71 */ "新しいプロジェクト",
    /*  72 */ "指定プロジェクトは存在します.別の名前を指定してください.",
    /*  73 */ "選択されたプロジェクトを削除します。\rよろしいですか?",
    /*  74 */ "存在しない画像をプロジェクトから削除します",
    /*  75 */ "RSV1",
    /*  76 */ "RSV2",
    /*  77 */ "RSV3",
    // 78 to 82: a file that cannot be read whole (base/core/DamagedFiles.h), 83: a music list short
    // of songs chosen.
    /*  78 */ "%s %s を読み込めません (%s)。",
    /*  79 */ "元のファイルは %s として残してあります。",
    /*  80 */ "設定ファイル\r曲のリスト\rフォルダの履歴\rリンク先の履歴\r色の履歴",
    /*  81 */
    "標準の設定で始めます。\rテーマフォルダの曲を使います。\rフォルダの履歴は空で始めます。\r"
    "リンク先の履歴は空で始めます。\r色の履歴は空で始めます。",
    /*  82 */
    "通常のファイルではありません\r開けません\r読み込み中にエラーが起きました\r大きすぎます\r"
    "制御文字を含み、テキストファイルではありません\r[セクション] の行がありません\r内容を読み取れません",
    /*  83 */
    "曲のリスト %s には %d 曲しかなく、選んであった %d 曲が見つかりません。\r曲の選択を確かめてください。",
    /*  84 */ "RSV",
    /*  85 */ "ファイル %s がありません",
    /*  86 */ "画像ファイル %s が不正です",
    /*  87 */ "エラー発生のため処理を中断しました Code=%d %s",
    /*  88 */ "ひな型を選択した時に自動設定するフォントとタイトルを現在の指定に変更しますか?\r    今の設定: %s ",
    /*  89 */ "プロジェクトの設定をシステム標準値に戻します.",
    /*  90 */
    "最新版の情報を取得できませんでした。\rホームページから最新版を入手してください。\rhttps://zandozan.example/"
    "tovarel/",
    /*  91 */ "全ての画像のコメントを現在のコメントで置き換えます",
    /*  92 */
    "コメントが入力されましたが、\r共通設定では、画像情報(コメント)を表示しない設定になっています."
    "\r表示するように変更しますか? \r\r後で、編集メニュー=>共通設定から、自分で変更もできます。",
    /*  93 */ "画像情報(コメント)を表示, 画像情報を自動で表示の設定をONにしました",
    /*  94 */
    "共通設定で 画像情報(コメント)を表示 "
    "の設定になっています。\rコメントがない場合は、デジカメ写真の日付などの撮影情報が表示されます。\r\rこれらも表示しな"
    "い場合は、\r\r    「編集メニュー->共通設定」から 画像情報(コメント)を表示\r\rのチェックを外してください",
    /*  95 */ "プロジェクト読込み時、下記の内容も復元されます\r\r   -共通設定ダイヤログのフラッシュ共通設定タブの内容",
    /*  96 */
    "ひな型読込み時、下記の内容も復元されます\r\r   -タイトル文字列\r   -切替効果\r   -音楽の設定\r   "
    "-共通設定ダイヤログのフラッシュ共通設定タブの内容",
    /*  97 */
    "終了時に次の作業ファイルを削除します。\r\r　-フラッシュ作成時のサムネイル、縮小画像\r  "
    "-フォルダ一覧のサムネイル履歴\r\r削除しても、次に必要な場合には自動的に再作成されます。\r再作成時に、わずかに時間"
    "がかかる場合はありますが、問題はありません。",
    /*  98 */ "フラッシュにする画像を選択します.",
    /*  99 */ "フラッシュムービーの種類を選択します。",
    /* 100 */ "フラッシュを作成します.",
    /* 101 */ "",
    /* 102 */
    "Internet ExplorerでFlashプレヤーのダウンロードページを表示します\rFlash "
    "ムービーが表示されない場合は、インストールしてください.\r\r(Google ツールバーは不要です)",
    /* 103 */ "インストールされたプラグインを有効にするため、\rTovarelをいったん終了し、\rもう一度起動してください。",
    /* 104 */
    "Tovarelは、最新版を確認するため、インターネットに接続しようとしています。\r\rお客様の情報はいっさい送信されません"
    "。\r通信してよろしいですか？",
    /* 105 */
    "最新版のチェックは自動で７日後行われます。\r今後、自動確認を停止しますか？\r\rここで停止しても、いつでも\rツールメ"
    "ニュー -> 共通設定 -> プログラムの動作\rで元の状態に戻せます。",
    /* 106 */ "EOF",
};

// Numbered like the Japanese table, so a row added, moved or removed in one must be matched in the
// other. TMessageTable::GetMessageText turns each "|" into CR, so a bar cannot be shown as a
// character, and "||" makes a blank line, as in row 45. Row 39 with the argument Trip becomes
// three lines: Delete, "Trip" and the question mark. Callers pass the same arguments in either
// language, so keep the kind and order of placeholders in step when editing one. Row 21 splits
// into four words, and word lists must keep their order, because the words are stored by position.
const char* const kEnglishMessages[kMessageCount] = {
    /*   0 */ "Tovarel - photo gallery movies from your pictures",
    /*   1 */ "https://zandozan.example/",
    /*   2 */ "https://zandozan.example/tovarel/",
    /*   3 */ "",
    /*   4 */ "",
    /*   5 */ "",
    /*   6 */ "",
    /*   7 */ "",
    /*   8 */ "",
    /*   9 */ "",
    /*  10 */ "",
    /*  11 */ "",
    /*  12 */ "",
    /*  13 */ "",
    /*  14 */ "",
    /*  15 */ "",
    /*  16 */
    "Date|Updated|File Size|Image Size|Rotation|Shutter|Aperture|Exposure|Exposure Bias|Metering|Focal "
    "Length|ISO|Flash|Maker|Model|Comment",
    /*  17 */ "Manual|Program AE|Aperture Priority|Shutter Speed Priority|Slow Program|Fast Program|Portrait|Scenery",
    /*  18 */ "Evaluated|Center-weighted|Spot|Multi-Spots|Divided|Partial",
    /*  19 */
    "None|Horizontal|180deg|Vertical|Vertical+(-90deg)|-90deg(counterclock.)|(-90deg)+Vertical|90deg(clockwise).",
    /*  20 */
    "Not Sorted|Created|Updated|Created|Created|Folder|Name|Size|million pixels|Priority|Model Name|Maker Name|Image "
    "Format(EXIF Checked)|Image Format|Access Count|Similar to |Keyword|DirStr|Searched|Marked|Marked "
    "Previously|Compare",
    /*  21 */ "No Model Name|No Maker Name|Other Types|No Keyword",
    /*  22 */ "Low Quality|Mid Quality(%d)|High Quality",
    /*  23 */ "sec.",
    /*  24 */ "Quit Tovarel now ?",
    /*  25 */ "Orignial Image [ %s ]  : %d x %d (%.1f%s) Image Memory %fMB Current File Size %fKB",
    /*  26 */ "Output Image [ %s ] : %d x %d (%.1f%s) Image Memory %fMB  New File Size %fKB",
    /*  27 */ "Save the current thumbnail list ?",
    /*  28 */ "Album|Created|Created|Created|Created",
    /*  29 */
    "The EXIF data shown in the EXIF information area are only saved.|Please make your backup copy of your important "
    "photos.",
    /*  30 */ "%s-(%s) is wrong format.|Use the format \"ValuexValue\", within the range of (%dx%d)-(%dx%d).",
    /*  31 */ "No image in the project. Please add image before creating movie by 1. Add Image button.",
    /*  32 */ "You can drag images onto the project below.",
    /*  33 */ "Select the theme you want. ",
    /*  34 */ "Creates flash movie. ",
    /*  35 */ "Add button to show original image.",
    /*  36 */ "Now resizing images...",
    /*  37 */ "Now creating Flash movie...",
    /*  38 */ "No image in the current project, please add at least one.",
    /*  39 */ "Delete |\"%s\"| ?",
    /*  40 */ "Initilize color history ?",
    /*  41 */ "Specified flash movie already exists. |Replace it?",
    /*  42 */ "Follow the 3 steps:1.Select Photos=>2.Select=>3. Create movie.",
    /*  43 */ "Map the URL|\"%s\"|to all the images in the project?",
    /*  44 */ "Clear all url history?",
    /*  45 */
    "Add images using \"Add\" or \"Add All\" button.||Projects used before are listed by \"File->Open project list\".",
    /*  46 */ "Specified file %s not exists.",
    /*  47 */ "The crop ratio format is width:height,| with in the range of 1/100<=widht/height<=100.",
    /*  48 */ "",
    /*  49 */ "https://zandozan.example/support/",
    /*  50 */ "Specify images to pick color.",
    /*  51 */ "Clear description?",
    /*  52 */ "Clear all the description of the images",
    /*  53 */ "You are using the latest version.|No need for updating.",
    /*  54 */ "Specified images added.",
    /*  55 */ "Specified images are already in the project.",
    /*  56 */ "Not cropped.",
    /*  57 */ "This image is cropped as (%d %d)-(%d %d) (WidhtxHeight)=(%d %d)",
    /*  58 */ "To crop the image, first click the \"Crop Icon\" at the top panel.",
    /*  59 */ "Selection (%d %d)-(%d %d) (WidhtxHeight)=(%d %d)",
    /*  60 */ "The specified folder name is wrong.",
    /*  61 */ "Specify valid flash file name.",
    /*  62 */ "Creates user's theme from the project %s for later user",
    /*  63 */ "Now creating user's theme...",
    /*  64 */ "New user's theme added successfully.",
    /*  65 */ "Failed to create theme.",
    /*  66 */ "Specified theme already exists. Replace it?",
    /*  67 */ "Delete theme %s ?",
    /*  68 */ "No user theme is selected.",
    /*  69 */ "RSV01",
    /*  70 */ "Current project:%s",
    /*  71 */ "New Project",
    /*  72 */ "Specified project already exists. Enter  another prject name.",
    /*  73 */ "Delete selected projects?",
    /*  74 */ "Remove not-exists or not-readable images from the project.",
    /*  75 */ "RSV1",
    /*  76 */ "RSV2",
    /*  77 */ "RSV3",
    /*  78 */ "The %s %s cannot be read (%s).",
    /*  79 */ "The file is kept as %s.",
    /*  80 */ "settings file|music list|folder history|link history|color history",
    /*  81 */
    "The program starts with the default settings.|The music of the theme folder is used.|"
    "The folder history starts empty.|The link history starts empty.|The color history starts empty.",
    /*  82 */
    "not a regular file|it cannot be opened|a read failed|too large|control bytes: not a text file|"
    "no [section] line|its content cannot be read",
    /*  83 */
    "Songs on the music list %s: %d; chosen songs not on it: %d.|Please check the music chosen in the preferences.",
    /*  84 */ "RSV",
    /*  85 */ "File  %s not exists.",
    /*  86 */ "Cannot read image|%s",
    /*  87 */ "The process aborted due to the error =%d %s",
    /*  88 */ "Change default font setting when you select the theme?|Current setting is  %s.",
    /*  89 */ "Set the project setting to the system default.",
    /*  90 */
    "Could not get the update information.|Please get the latest version from the web "
    "site:|https://zandozan.example/tovarel/",
    /*  91 */ "Replace all the image description with the current one.",
    /*  92 */
    "You have entered description.|But the preference says the flash movie hides the description|Shall I change the "
    "preference now ?||You can change it by yourself with Edit->Preference menu.",
    /*  93 */ "The setting is changed as |-Show Image Description : ON|-Show description when the movie is loaded:On",
    /*  94 */
    "All the image descriptions are removed.|The image information(such as EXIF) will be shown instead.|If you want to "
    "hide all the description, set the \"Show Image Description\" off in the preference dialog",
    /*  95 */
    "The Flash setting in the preference dialog is saved in the project,|It will be restored when you opent the "
    "project.",
    /*  96 */
    "The following setting is saved in the user's theme.||   -Title string|   -Transition Effect|   -Music setting|   "
    "-Flash setting in the preference dialog.||They are restored when you select the user's theme",
    /*  97 */
    "Delete following cache images when you close this program.||　-Resized images to create flash movie.|  -Folder "
    "tree cached images.|The original images will not modified at all.",
    /*  98 */ "Add images to the project box by dragging or Add button.",
    /*  99 */ "Select Flash movie theme.",
    /* 100 */ "Creates Flash movie from the project.",
    /* 101 */ "",
    /* 102 */
    "Now introducing the Adobe Flash Player download center.||Please install Flash Player into Internet Explorer,|if "
    "you cannot see the movie.",
    /* 103 */ "Please quit this program and restart it. | Flash Plugin will be enabled at the next session.",
    /* 104 */
    "Tovarel is trying to check the latest version via Internet.|Your personal information is never touched. Do you "
    "wish to continue ? ",
    /* 105 */
    "Do you want to maek new version check disabled ? |You can restore the status by|  \"Tool\" => \"Preference\" |at "
    "any time.",
    /* 106 */ "EOF",
};

}  // namespace

// Gives nullptr outside 0 to kMessageCount - 1, which differs from an empty row: "" is a message
// without text, while nullptr makes GetMessageText answer "%s". The pointer refers to a string
// literal, so it stays valid for the whole run and must not be freed. The CR breaks are already in
// the text. With fewer rows than kMessageCount the slots at the end would be null as well, and
// those numbers would then act as unknown ones.
const char* JapaneseMessageRow(int n) { return n >= 0 && n < kMessageCount ? kJapaneseMessages[n] : nullptr; }
// Returns the row as stored, with its bars; the change to CR happens later, in
// TMessageTable::GetMessageText. DefaultEnglishMessageLines builds a std::string from each result
// without a null test, so every slot below kMessageCount needs a row: a std::string must not be
// made from nullptr. Here -1 gives nullptr and 106, the last row listed, gives "EOF".
const char* EnglishMessageRow(int n) { return n >= 0 && n < kMessageCount ? kEnglishMessages[n] : nullptr; }
