intrinsic class flash.geom.Point
{
	var length:Number;
	var x:Number;
	var y:Number;
	function Point(x:Number, y:Number);
	function add(v:flash.geom.Point):flash.geom.Point;
	function clone():flash.geom.Point;
	static function distance(pt1:flash.geom.Point, pt2:flash.geom.Point):Number;
	function equals(toCompare:Object):Boolean;
	static function interpolate(pt1:flash.geom.Point, pt2:flash.geom.Point, f:Number):flash.geom.Point;
	function normalize(length:Number):Void;
	function offset(dx:Number, dy:Number):Void;
	static function polar(len:Number, angle:Number):flash.geom.Point;
	function subtract(v:flash.geom.Point):flash.geom.Point;
	function toString():String;
}
