intrinsic class Accessibility
{
	static function isActive():Boolean;
	static function updateProperties():Void;
}
