intrinsic class System.Product
{
	var name:String;
	function Product(name:String);
	function isInstalled():Boolean;
	function isRunning():Boolean;
	function download():Boolean;
	function launch():Boolean;
}
