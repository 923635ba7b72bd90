intrinsic class Enumeration
{
	function hasMoreElements():Boolean;
	function nextElement():Object;
}
