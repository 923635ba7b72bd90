intrinsic class XMLUI
{
	static function accept():Void;
	static function cancel():Void;
	static function get(name:String):String;
	static function set(name:String, value:String):Void;
}
