intrinsic class flash.net.FileReferenceList
{
	var fileList:Array;
	function FileReferenceList();
	function addListener(listener:Object):Void;
	function browse(typelist:Array):Boolean;
	function removeListener(listener:Object):Boolean;
}
