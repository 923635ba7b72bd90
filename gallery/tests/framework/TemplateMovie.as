// Declarations of a theme sample gallery: embedded pictures, no effect of its own, slideshow at once.
System.useCodePage=true;
Stage.scaleMode = "showAll";
var FEigoOn :Boolean=true;
var FrImg_Left  :Number=5;
var FrImg_Right :Number=659;
var FrImg_Top   :Number=5;
var FrImg_Bottom:Number=499;
var FrThumb_Left  :Number=110;
var FrThumb_Right :Number=554;
var FrThumb_Top   :Number=504;
var FrThumb_Bottom:Number=920;
var FBigExit_ON :Boolean=false;
var FImageSavedInSWF :Boolean=true;
var FSoundSavedInSWF :Boolean=false;
var FOpenOrgEnabled :Boolean=true;
var FLinkEnabled :Boolean=false;
var FMovieWd:Number = 664;
var FMovieHt:Number = 920;
var BaseURL    :String = "";
var FImgNum    :Number = 2;
var FSWFStyle  :Number = 1;
var FThumbStyle:Number = 4;
var FEffectNo  :Number = 0;
var FSlideIntervalTime:Number=8000;
var FSlidePlayOn :Boolean=true;
var FmenuWd       :Number=20;
var FmenuMaskedWd :Number=80;
var FPopmenuWd       :Number=0;
var FPopmenuMaskedWd :Number=0;
var FPopIdWd         :Number=0;
var FVInfoOn :Boolean=true;
var FileNameOnCmt :Boolean=true;
var FIsTemplate :Boolean=true;
var FCreditURL:String="";
//0-Next 1-OrgImage 2-JumpToLink
var FThumbHeaderType :Number = 0;
var FImgNumMenu :Number = 0;
var FThumbWd   :Number = 120;
var FThumbHt   :Number = 85;
var FCellWd    :Number = 144;
var FCellHt    :Number = 102;
var FCOLNUM    :Number = 3;
var FROWNUM    :Number = 4;
var FThumbBrightOn :Boolean=false;
var FThumbScaleOn :Boolean=true;
var FFramedThumb :Boolean=true;

//Image Original Name
var FOrgName:Array = new Array();
FOrgName[0]="IMG_0001.JPG";
FOrgName[1]="say \"cheese\".png";

//Image File Name
var FImgName:Array = new Array();
FImgName[0]="1.jpg";
FImgName[1]="2.jpg";

//Original Image Link Name if Exist 
var FOpenOrg:Array = new Array();
FOpenOrg[0]="";
FOpenOrg[1]="2.png";

//Image EXIF Info
var FPhotoExif:Array = new Array();
FPhotoExif[0]="F2.8  1/60sec\n2026/12/15";
FPhotoExif[1]="";

//Image Comment Info
var FCmtLS:Array = new Array();
FCmtLS[0]="typed \\n, a quote \" and a CR\r";
FCmtLS[1]="line1\nline2";

//Image LINK Info
var FLinkLS:Array = new Array();
FLinkLS[0]="";
FLinkLS[1]="file:///C:\\new";
var FadeSpeed:Number = 10;


