intrinsic class URI
{
	function URI(value:String);
	function toString():String;
}
