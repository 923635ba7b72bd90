intrinsic class System
{
	static var exactSettings:Boolean;
	static var useCodepage:Boolean;
	static function onStatus(infoObject:Object):Void;
	static function setClipboard(text:String):Void;
	static function showSettings(panel:Number):Void;
}
