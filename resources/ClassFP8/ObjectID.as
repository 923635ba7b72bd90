intrinsic class ObjectID
{
	function ObjectID(value:Object);
	function toString():String;
}
