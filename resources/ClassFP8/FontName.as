intrinsic class FontName
{
	static var SANS:String;
	static var SERIF:String;
	static var TYPEWRITER:String;
}
