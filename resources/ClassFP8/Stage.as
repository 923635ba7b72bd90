intrinsic class Stage
{
	static var align:String;
	static var height:Number;
	static var scaleMode:String;
	static var showMenu:Boolean;
	static var width:Number;
	static function addListener(listener:Object):Void;
	static function removeListener(listener:Object):Boolean;
	static function onResize():Void;
}
