dynamic intrinsic class Function
{
	function apply(thisObject:Object, argArray:Array):Object;
	function call(thisObject:Object):Object;
}
